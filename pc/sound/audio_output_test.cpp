// The card's sound at 48 kHz: hold, filter, resampler, and its timing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "pc/sound/audio_output.h"
#include "pc/sound/sound_test_support.h"

namespace pc::test {
namespace {

// Index of the last output sample at or before t, rounded down: 50 ms gives 2400.
constexpr size_t At(Nanos t) { return size_t(t * 48000 / 1000000000); }
// One DAC step is 256 output units: 192 gives 16384, 255 gives 32512 and 0 gives -32768.
int16_t Dc(int level) { return int16_t(std::clamp((level - 128) * 256, -32768, 32767)); }

TEST(AudioOutput, LengthIsTheMachineTime) {
  for (Nanos t : {Nanos(0), Nanos(1), Nanos(20833), Nanos(20834), 1000 * kMs, Nanos(1234567891)}) {
    // Each length needs a fresh rig, because nothing is delivered after Finish.
    Rig rig({}, true);
    rig.sound.Finish(t);
    EXPECT_EQ(rig.audio.size(), SoundSystem::SamplesBefore(t)) << t;
  }
  EXPECT_EQ(SoundSystem::SamplesBefore(0), 0u);
  EXPECT_EQ(SoundSystem::SamplesBefore(1), 1u);
  EXPECT_EQ(SoundSystem::SamplesBefore(20833), 1u);  // sample 1 belongs to 20,833.3 ns
  EXPECT_EQ(SoundSystem::SamplesBefore(20834), 2u);
  EXPECT_EQ(SoundSystem::SamplesBefore(1000 * kMs), 48000u);
}

TEST(AudioOutput, NothingPlayedIsSilence) {
  Rig rig({}, true);
  rig.Ready();
  rig.sound.AdvanceTo(300 * kMs);
  rig.sound.Finish(1000 * kMs);
  ASSERT_EQ(rig.audio.size(), 48000u);
  for (size_t i = 0; i < rig.audio.size(); ++i) ASSERT_EQ(rig.audio[i], 0) << i;
}

// A level held for 100 ms from 200 ms on: silence, the level's DC once the
// filter has settled, silence again.
TEST(AudioOutput, ConstantLevelGivesItsDc) {
  // Both ends of the DAC's range, the midpoint 128, and 129 as the smallest step away from it.
  for (int level : {255, 192, 129, 128, 64, 0}) {
    SCOPED_TRACE(level);
    Rig rig({}, true);
    rig.Ready();
    rig.sound.AdvanceTo(200 * kMs);
    // Time constant 156 means 1,000,000 / (256 - 156) = 10,000 samples a second, so 1000 samples
    // last 100 ms.
    rig.Play(Join({Level(156, 1000, uint8_t(level)), Terminator()}), 200 * kMs);
    rig.sound.AdvanceTo(250 * kMs);
    rig.sound.AdvanceTo(300 * kMs);
    rig.sound.Finish(500 * kMs);
    ASSERT_EQ(rig.audio.size(), 24000u);
    // Stops 1 ms short of the start because the decimator is centred: outputs up to 0.16 ms before
    // the step already contain some of it.
    for (size_t i = 0; i < At(199 * kMs); ++i) ASSERT_EQ(rig.audio[i], 0) << i;
    // The filter's transient decays as e^(-16,883 t), so 3 ms after a step it is around e^-50 and
    // far below one output unit.
    for (size_t i = At(203 * kMs); i < At(299 * kMs); ++i) ASSERT_NEAR(rig.audio[i], Dc(level), 1) << i;
    for (size_t i = At(303 * kMs); i < rig.audio.size(); ++i) ASSERT_EQ(rig.audio[i], 0) << i;
  }
}

TEST(AudioOutput, SpeakerOffIsSilence) {
  Rig rig({}, true);
  rig.Ready();
  rig.Call(kVoiceFnSpeaker, 0);
  rig.Play(Join({Level(156, 1000, 250), Terminator()}), 10 * kMs);
  // Started at 10 ms, the 100 ms block ends at exactly 110 ms, so the driver must be idle by then
  // even though nothing was heard.
  rig.sound.AdvanceTo(110 * kMs);
  EXPECT_EQ(rig.Status(), kStatusIdle);  // played all the same
  rig.sound.Finish(200 * kMs);
  for (int16_t s : rig.audio) ASSERT_EQ(s, 0);
}

TEST(AudioOutput, SpeakerSwitchesDuringOutput) {
  Rig rig({}, true);
  rig.Ready();
  // 3000 samples at 10 kHz last 300 ms and so span both speaker switches.
  rig.Play(Join({Level(156, 3000, 200), Terminator()}), 0);
  rig.Call(kVoiceFnSpeaker, 0, {}, 100 * kMs);
  rig.Call(kVoiceFnSpeaker, 1, {}, 200 * kMs);
  rig.sound.Finish(300 * kMs);
  EXPECT_NEAR(rig.audio[At(50 * kMs)], Dc(200), 1);
  // Exactly 0, not merely near it: with the speaker off the held input is 0, and the filter has
  // long come to rest.
  EXPECT_EQ(rig.audio[At(150 * kMs)], 0);
  EXPECT_NEAR(rig.audio[At(250 * kMs)], Dc(200), 1);
}

// The samples are read as they play: a rewrite of the part not yet played
// is heard, a rewrite of the part already played is not.
TEST(AudioOutput, RewrittenBlockIsHeard) {
  Rig rig({}, true);
  rig.Ready();
  // The first sample lies 6 bytes into the block, after its header and prefix.
  const uint32_t samples = kVoicePtr.Linear() + 6;
  rig.Play(Join({Level(156, 2000, 200), Terminator()}), 0);  // 200 ms
  rig.sound.AdvanceTo(100 * kMs);
  // Overwrites all 2000 samples, including the 1000 already played, which must still be heard as
  // 200.
  for (uint32_t i = 0; i < 2000; ++i) rig.memory.bytes[samples + i] = 60;
  rig.sound.Finish(200 * kMs);
  EXPECT_NEAR(rig.audio[At(50 * kMs)], Dc(200), 1);
  // This probe and the next lie 5 ms either side of the rewrite, leaving the filter time to
  // settle.
  EXPECT_NEAR(rig.audio[At(95 * kMs)], Dc(200), 1);
  EXPECT_NEAR(rig.audio[At(105 * kMs)], Dc(60), 1);
  EXPECT_NEAR(rig.audio[At(195 * kMs)], Dc(60), 1);
}

// Sines through hold, filter and resampler: the 48 kHz stream's component
// at the tone's frequency has the amplitude that the hold's sinc and the
// filter's gain give.
TEST(AudioOutput, ToneGainIsHoldTimesFilter) {
  for (double hz : {500.0, 1000.0, 2500.0, 4000.0}) {
    SCOPED_TRACE(hz);
    const uint8_t tc = 156;  // 10 kHz
    const double rate = 10000, amplitude = 100;
    std::vector<uint8_t> tone(10000);
    for (size_t i = 0; i < tone.size(); ++i) {
      // The sine stays within 28..228, so the conversion to uint8_t cannot wrap.
      tone[i] = uint8_t(std::lround(128 + amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
    }
    Rig rig({}, true);
    rig.Ready();
    rig.Play(Join({SoundData(tc, tone), Terminator()}), 0);
    rig.sound.Finish(1000 * kMs);
    // One component over 0.2 .. 0.8 s, a whole number of periods.
    double re = 0, im = 0;
    // 0.6 s holds 300 periods of 500 Hz and 2400 of 4000 Hz. The hold's images, such as 6000 Hz
    // for the 4000 Hz tone, also complete whole periods and cancel out of the sums.
    const size_t begin = 9600, end = 38400;
    for (size_t k = begin; k < end; ++k) {
      const double w = 2 * std::numbers::pi * hz * k / 48000.0;
      re += rig.audio[k] * std::cos(w);
      im += rig.audio[k] * std::sin(w);
    }
    // The factor 2 / N turns the sums into an amplitude, hypot makes the phase delay irrelevant,
    // and 256 converts output units back to DAC steps.
    const double measured = 2 * std::hypot(re, im) / double(end - begin) / 256;
    const double x = std::numbers::pi * hz / rate;
    // For 4000 Hz the hold gives about 0.757 and the filter 0.670, so some 0.51 of the amplitude
    // should remain.
    const double hold = std::sin(x) / x;
    const double f = hz / AudioOutput::kFilterHz;
    const double filter = 1 / std::sqrt(1 + f * f * f * f);  // Butterworth
    EXPECT_NEAR(measured / amplitude, hold * filter, 0.01);
  }
}

// The stream does not depend on how often the machine advances.
TEST(AudioOutput, SameSoundHoweverOftenAdvanced) {
  // A step of 0 skips both advance loops, so only the driver calls and Finish move the time on.
  auto run = [](Nanos step) {
    Rig rig({}, true);
    rig.Ready();
    std::vector<uint8_t> noise(3000);
    // A fixed seed gives every run the same noise, without which the streams could not be
    // compared.
    uint32_t x = 12345;
    for (auto& b : noise) b = uint8_t((x = x * 1103515245 + 12345) >> 24);
    rig.Play(Join({Repeat(kVocEndlessRepeat), SoundData(145, noise), EndRepeat(),
                   Level(131, 500, 30), Terminator()}),
             1234567);
    // The odd offsets keep both calls off the 48 kHz and 96 kHz grids.
    const Nanos brk = 700 * kMs + 333, stop = 900 * kMs + 17;
    // Advances stay below brk, since the next call happens at brk and machine time must not run
    // backwards.
    for (Nanos t = 0; step && t < brk; t += step) rig.sound.AdvanceTo(t);
    rig.Call(kVoiceFnBreakLoop, 1, {}, brk);
    for (Nanos t = brk; step && t < stop; t += step) rig.sound.AdvanceTo(t);
    rig.Call(kVoiceFnStop, 0, {}, stop);
    rig.sound.Finish(1000 * kMs);
    return rig.audio;
  };
  const auto once = run(0);
  ASSERT_EQ(once.size(), 48000u);
  EXPECT_EQ(run(14268422), once);  // a frame
  EXPECT_EQ(run(31337), once);
  // Steps of 1000 ns are finer than the 10,417 ns between filter points, so most advances render
  // no point at all.
  EXPECT_EQ(run(1000), once);
}

TEST(AudioOutput, WithoutSinkNoSamplesAreRead) {
  Rig rig;  // no sink
  rig.Ready();
  const uint32_t header_and_prefix = 6;
  rig.memory.watch_begin = kVoicePtr.Linear() + header_and_prefix;
  rig.memory.watch_end = rig.memory.watch_begin + 1000;
  rig.Play(Join({Level(156, 1000, 200), Terminator()}), 0);
  rig.sound.AdvanceTo(200 * kMs);
  rig.sound.Finish(300 * kMs);
  // Playback still runs to its end on time although no sample is fetched.
  EXPECT_EQ(rig.Status(), kStatusIdle);
  EXPECT_EQ(rig.memory.watched_reads, 0u);
}

TEST(AudioOutput, WithSinkEachSampleIsReadOnce) {
  Rig rig({}, true);
  rig.Ready();
  rig.memory.watch_begin = kVoicePtr.Linear() + 6;
  rig.memory.watch_end = rig.memory.watch_begin + 1000;
  rig.Play(Join({Level(156, 1000, 200), Terminator()}), 0);
  // 77,777 ns is shorter than the 100,000 ns sample period, so some advances meet no new sample,
  // which must not cause a second read.
  for (Nanos t = 0; t < 200 * kMs; t += 77777) rig.sound.AdvanceTo(t);
  rig.sound.Finish(300 * kMs);
  EXPECT_EQ(rig.memory.watched_reads, 1000u);
}

}  // namespace
}  // namespace pc::test
