/*
 * Runs the real synthesizer and resampler, checking length, silence, fitting and repeatability
 * rather than comparing against stored sound.
 */
#include "tools/content/speech/speech.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/content/speech/resample.h"
#include "tools/content/synth/sample_format.h"

namespace content {
namespace {

double Energy(const std::vector<double>& x, size_t from, size_t to) {
  double e = 0.0;
  for (size_t i = from; i < to; ++i) e += x[i] * x[i];
  return e;
}

TEST(Speech, FillsTheExactLengthWithWordsAfterTheLead) {
  const double rate = 9009.009;
  std::vector<double> s = Speak("Zelko presents", SpeechVoice{}, rate, 29481, 0.05);
  ASSERT_EQ(s.size(), 29481u);
  // A lead of 0.05 s at this rate is 450.45 samples, rounded to 450, all exactly zero.
  EXPECT_EQ(Energy(s, 0, 450), 0.0);
  EXPECT_GT(Peak(s), 0.1);
  EXPECT_EQ(s.back(), 0.0);
}

TEST(Speech, SpeaksFasterToFitAShortVoice) {
  // About 1.35 s at normal speed; 0.8 s must still hold all of it.
  std::vector<double> s = Speak("Zelko presents", SpeechVoice{}, 10000.0, 8000);
  ASSERT_EQ(s.size(), 8000u);
  // The lead and room end at sample 7900, so sound between 6000 and 7800 shows that the words
  // nearly fill the space.
  EXPECT_GT(Energy(s, 6000, 7800), 0.0);
  // Of 1000 samples only 600 are left for words, too few even at top speed.
  EXPECT_THROW(Speak("a much longer sentence that cannot be said in a tenth of a second", SpeechVoice{},
                     10000.0, 1000),
               std::runtime_error);
}

TEST(Speech, SameTextGivesTheSameSamples) {
  SpeechVoice voice{"en+m3", 150, 40, 60};
  // Compares samples exactly, so any state carried from the first call into the second would show.
  EXPECT_EQ(Speak("Kalvorendium", voice, 8000.0, 12000), Speak("Kalvorendium", voice, 8000.0, 12000));
}

TEST(Resample, KeepsATonesPitchAndLength) {
  std::vector<double> tone(22050);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5 * std::sin(2 * std::numbers::pi * 440.0 * i / 22050.0);
  std::vector<double> out = Resample(tone, 22050.0, 8000.0);
  EXPECT_NEAR(static_cast<double>(out.size()), 8000.0, 2.0);
  // Count rising zero crossings in the steady middle: 440 per second.
  int crossings = 0;
  // These samples span half a second at 8000 Hz, hence 220 crossings; starting at 2001 avoids the
  // converter's edges.
  for (size_t i = 2001; i < 6000; ++i) crossings += out[i - 1] < 0.0 && out[i] >= 0.0;
  EXPECT_NEAR(crossings, 220, 1);
}

}  // namespace
}  // namespace content
