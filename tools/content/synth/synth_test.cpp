/*
 * Checks the path from song text to samples, along with the envelope, filter and sample conversion
 * by themselves. Song tests feed inline text through the real parser, so they cover the
 * description reader too. The central check compares a looped render with the same song written
 * out several times and played straight through. Expected figures are mostly worked out by hand,
 * and tolerances are used where rounding or settling makes exact equality unsuitable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/content/synth/envelope.h"
#include "tools/content/synth/filter.h"
#include "tools/content/synth/sample_format.h"
#include "tools/content/synth/song_reader.h"
#include "tools/content/synth/song_renderer.h"

namespace content {
namespace {

// "test.song" is only a label for error messages; no file is opened.
Song Parse(const std::string& text) { return ParseSong(ParseDescription(text, "test.song")); }

TEST(NoteFrequency, NamesToHertz) {
  struct Case {
    const char* name;
    double hz;
  } cases[] = {{"A4", 440.0}, {"A3", 220.0}, {"C4", 261.626}, {"F#3", 184.997}, {"Bb2", 116.541},
               {"B#3", 261.626}, {"C-1", 8.176}};
  for (const Case& c : cases) EXPECT_NEAR(NoteFrequency(c.name), c.hz, 0.001) << c.name;
  // In order: a letter past G, no octave, a lower-case letter, an accidental without an octave,
  // and a stray character before the octave.
  for (const char* bad : {"H4", "A", "a4", "C#", "Cx4"}) {
    EXPECT_THROW(NoteFrequency(bad), DescriptionError) << bad;
  }
}

TEST(SongReader, NotesHoldsRestsChordsAndRepeats) {
  Song song = Parse(R"(
steps 8
instrument keys wave=square pitch=100
track a instrument=keys volume=0.5 transpose=12
notes A3 - - . C4+E4:0.5 - x .
track b instrument=keys
notes x . | x -
)");
  ASSERT_EQ(song.tracks.size(), 2u);
  const std::vector<SongNote>& a = song.tracks[0].notes;
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0].step, 0);
  EXPECT_EQ(a[0].length, 3);
  // A3 is 220 Hz, and transpose=12 doubles it.
  EXPECT_NEAR(a[0].frequency, 440.0, 1e-9);
  EXPECT_EQ(a[1].step, 4);
  EXPECT_EQ(a[1].length, 2);
  // Both chord notes start at step 4; the ":0.5" belongs to E4 alone.
  EXPECT_EQ(a[2].step, 4);
  EXPECT_DOUBLE_EQ(a[2].velocity, 0.5);
  // The transpose applies to "x" as well: 100 Hz becomes 200.
  EXPECT_NEAR(a[3].frequency, 200.0, 1e-9);
  EXPECT_DOUBLE_EQ(song.tracks[0].instrument.volume, 0.5);
  // Four steps written, repeated to eight.
  const std::vector<SongNote>& b = song.tracks[1].notes;
  ASSERT_EQ(b.size(), 4u);
  // The second "x" is written at step 2, since "|" takes no step, and its repeat lands four later.
  EXPECT_EQ(b[3].step, 6);
  EXPECT_EQ(b[3].length, 2);
}

TEST(SongReader, RejectsMistakes) {
  const char* bad[] = {
      "steps 8\ninstrument i\ntrack t instrument=i\nnotes A3 . .",  // 3 does not divide 8
      "steps 4\ninstrument i colour=red\n",                          // unknown key
      "steps 4\ninstrument i wave=organ\n",                          // unknown wave
      "steps 4\ntrack t instrument=nothing\n",                       // no such instrument
      "steps 4\ninstrument i\ntrack t instrument=i\nnotes - A3 . .",  // hold with nothing to hold
      "steps 4\ninstrument i\ntrack t instrument=i\nnotes x . . .",   // x without pitch
      "steps 4\nnotes A3\n",                                          // notes before a track
      "tempo 120\n",                                                  // unknown statement
  };
  for (const char* text : bad) EXPECT_THROW(Parse(text), DescriptionError) << text;
}

// The song written out `times` times over.
Song Repeated(const Song& song, int times) {
  Song out = song;
  // Steps grow by the same factor as the samples the caller asks for, so a step keeps its
  // duration.
  out.steps = times * song.steps;
  for (size_t t = 0; t < song.tracks.size(); ++t) {
    out.tracks[t].notes.clear();
    for (int pass = 0; pass < times; ++pass) {
      for (SongNote n : song.tracks[t].notes) {
        n.step += pass * song.steps;
        out.tracks[t].notes.push_back(n);
      }
    }
  }
  return out;
}

// Releases of 0.3 and 0.4 s and the echo run past the end of the block, which makes the loop wrap
// them to the start. No instrument uses noise: note seeds depend on the note's index, so repeated
// passes would draw different noise and could not match the loop.
const char* kLoopSong = R"(
steps 8
echo steps=3 level=0.4 feedback=0.5
instrument bass wave=saw detune=9 sub=0.4 attack=0.002 decay=0.1 sustain=0.5 release=0.3 filter=lowpass cutoff=300 filter_sweep=2000 filter_decay=0.1 resonance=0.4
instrument lead wave=pulse width=0.3 vibrato=0.2 attack=0.01 release=0.4
track bass instrument=bass
notes A2 - A3 . G2 . E2 -
track lead instrument=lead
notes E4 - - C5 - - - B4
)";

// A looped block must sound like one period out of the song played on and
// on: then it repeats without a seam.
TEST(SongRenderer, LoopIsOnePeriodOfTheSongPlayedOnAndOn) {
  Song song = Parse(kLoopSong);
  // Eight steps in 6674 samples are 834.25 each, so step starts have to be rounded.
  const size_t n = 6674;
  std::vector<double> loop = RenderSong(song, 10000.0, n, Ending::Loop);
  // Played eight times from silence, the song's echo has settled by the
  // seventh pass.
  std::vector<double> long_run = RenderSong(Repeated(song, 8), 10000.0, 8 * n, Ending::Once);
  ASSERT_EQ(loop.size(), n);
  double worst = 0.0;
  // Pass index 6 has six passes, or 48 steps, before it. That is 16 echo delays, and 0.5^16 is
  // about 0.000015. The last pass is avoided because a played-once render fades its end.
  for (size_t i = 0; i < n; ++i) worst = std::max(worst, std::fabs(loop[i] - long_run[6 * n + i]));
  EXPECT_LT(worst, 1e-4);
}

TEST(SongRenderer, SinglePassHasTheExactLengthAndEndsInSilence) {
  Song song = Parse(kLoopSong);
  // With one sample the fade covers the whole block and its factor is 0 / 1, so the result is
  // still exactly 0.
  for (size_t n : {1u, 100u, 11761u}) {
    std::vector<double> once = RenderSong(song, 8000.0, n, Ending::Once);
    ASSERT_EQ(once.size(), n);
    EXPECT_EQ(once.back(), 0.0);
  }
}

TEST(Envelope, RisesFallsAndEndsAtZeroWithoutSteps) {
  Envelope e{0.01, 0.1, 0.5, 0.2};
  EXPECT_DOUBLE_EQ(e.Level(0.0, 1.0), 0.0);
  EXPECT_DOUBLE_EQ(e.Level(0.01, 1.0), 1.0);
  EXPECT_DOUBLE_EQ(e.Level(0.5, 1.0), 0.5);
  EXPECT_NEAR(e.Level(1.2, 1.0), 0.0, 1e-12);
  EXPECT_EQ(e.Level(1.3, 1.0), 0.0);
  // Released during the attack: falls from where it was.
  EXPECT_NEAR(e.Level(0.005 + 1e-9, 0.005), 0.5, 1e-6);
  double worst = 0.0;
  for (double t = 0.0; t < 1.3; t += 1e-4) worst = std::max(worst, std::fabs(e.Level(t + 1e-4, 1.0) - e.Level(t, 1.0)));
  // The attack climbs from 0 to 1 in 0.01 s, about 0.01 per 0.0001 s, so the limit leaves little
  // room for a jump.
  EXPECT_LT(worst, 0.011);
}

// Measures gain as the ratio of output to input RMS for a sine. The first 4000 of 8000 samples are
// left out so that the filter's start-up does not count.
double SineGain(FilterType type, double cutoff, double frequency) {
  Filter f(type);
  const double rate = 8000.0;
  double in = 0.0, out = 0.0;
  for (int i = 0; i < 8000; ++i) {
    double x = std::sin(2.0 * std::numbers::pi * frequency * i / rate);
    double y = f.Process(x, cutoff, 0.0, rate);
    if (i >= 4000) {
      in += x * x;
      out += y * y;
    }
  }
  return std::sqrt(out / in);
}

TEST(Filter, PassesAndStopsTheRightBands) {
  struct Case {
    FilterType type;
    double frequency;
    double low, high;
  } cases[] = {{FilterType::LowPass, 100.0, 0.98, 1.01},  {FilterType::LowPass, 3000.0, 0.0, 0.03},
               {FilterType::HighPass, 100.0, 0.0, 0.07},  {FilterType::HighPass, 3000.0, 0.98, 1.01},
               {FilterType::BandPass, 400.0, 0.98, 1.01}, {FilterType::BandPass, 3500.0, 0.0, 0.2}};
  for (const Case& c : cases) {
    // All cases share a 400 Hz cutoff, with test tones well to either side of it or, for the band
    // pass, right on it.
    double g = SineGain(c.type, 400.0, c.frequency);
    EXPECT_GE(g, c.low) << static_cast<int>(c.type) << " at " << c.frequency;
    EXPECT_LE(g, c.high) << static_cast<int>(c.type) << " at " << c.frequency;
  }
}

TEST(SampleFormat, MapsAroundSilenceAndClips) {
  std::vector<double> x = {0.0, 1.0, -1.0, 0.5, 2.0, -3.0};
  EXPECT_EQ(ToUnsigned8(x), (std::vector<uint8_t>{128, 255, 1, 192, 255, 1}));
  std::vector<double> y = {0.1, -0.4, 0.2};
  // The peak is 0.4, so everything doubles and 0.1 becomes 0.2.
  Normalize(y, 0.8);
  EXPECT_DOUBLE_EQ(Peak(y), 0.8);
  EXPECT_DOUBLE_EQ(y[0], 0.2);
}

}  // namespace
}  // namespace content
