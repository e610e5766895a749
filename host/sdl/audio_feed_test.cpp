#include "host/sdl/audio_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

constexpr pc::Nanos kSecond = 1'000'000'000;

struct FeedRun {
  uint64_t underruns_after_settling = 0;
  double max_latency_ms = 0;  // after settling
  uint64_t adjusted_after_settling = 0;
  uint64_t overflow = 0;
  std::vector<int16_t> played;  // after settling
};

// The machine makes 48,000 samples a second in chunks of `chunk`; the
// device takes blocks of `block` at its own rate, 48,000 x (1 + drift) a
// second. The samples count up, so what was dropped or repeated shows.
FeedRun Simulate(double drift, pc::Nanos chunk, size_t block, double seconds, pc::Nanos settling = 5 * kSecond) {
  AudioFeed feed;
  FeedRun run;
  const double block_period = 1e9 * block / 48000.0 / (1 + drift);
  pc::Nanos next_chunk = chunk, end = pc::Nanos(seconds * 1e9);
  uint64_t made = 0;
  uint64_t blocks = 0;
  AudioFeed::Stats at_settling{};
  bool settled = false;
  std::vector<int16_t> pending, out(block);
  for (;;) {
    pc::Nanos next_block = pc::Nanos(3e6 + double(blocks) * block_period);
    if (std::min(next_chunk, next_block) >= end) break;
    if (next_chunk <= next_block) {
      uint64_t due = next_chunk * 48000 / kSecond;
      pending.clear();
      for (; made < due; ++made) pending.push_back(int16_t(made));
      feed.Push(pending.data(), pending.size());
      next_chunk += chunk;
    } else {
      if (!settled && next_block >= settling) {
        settled = true;
        at_settling = feed.stats();
      }
      // The block's first sample is the next in the ring: machine time
      // played / 48,000; it is heard once the block before it has played.
      uint64_t played = feed.stats().played;
      feed.Fill(out.data(), block, next_block);
      if (settled) {
        double latency = (double(next_block) - double(played) * 1e9 / 48000) / 1e6 + block / 48.0;
        run.max_latency_ms = std::max(run.max_latency_ms, latency);
      }
      if (settled) run.played.insert(run.played.end(), out.begin(), out.end());
      ++blocks;
    }
  }
  AudioFeed::Stats s = feed.stats();
  run.underruns_after_settling = s.underruns - at_settling.underruns;
  run.adjusted_after_settling = s.adjusted_samples - at_settling.adjusted_samples;
  run.overflow = s.overflow_samples;
  return run;
}

struct Case {
  const char* name;
  double drift;
  pc::Nanos chunk;
  size_t block = 256;
};

class AudioFeedDriftTest : public ::testing::TestWithParam<Case> {};

// Whatever the device's clock and however the machine hands its samples
// over, once settled the device never runs short, the sound lags the
// machine's clock by at most 50 ms, and the samples play in order, but for
// about as many dropped or repeated as the clocks' difference needs.
TEST_P(AudioFeedDriftTest, NoUnderrunsOnceSettled) {
  const Case c = GetParam();
  const double seconds = 60;
  FeedRun run = Simulate(c.drift, c.chunk, c.block, seconds);
  EXPECT_EQ(run.underruns_after_settling, 0u);
  EXPECT_EQ(run.overflow, 0u);
  EXPECT_LE(run.max_latency_ms, 50.0);
  double needed = std::abs(c.drift) / (1 + c.drift) * 48000 * (seconds - 5);
  EXPECT_LE(double(run.adjusted_after_settling), needed * 1.1 + 60) << "needed " << needed;
  uint64_t steps_off = 0;
  for (size_t i = 1; i < run.played.size(); ++i) {
    int16_t step = int16_t(run.played[i] - run.played[i - 1]);
    ASSERT_TRUE(step >= 0 && step <= 2) << "at " << i << ": " << step;
    steps_off += step != 1;
  }
  EXPECT_LE(steps_off, run.adjusted_after_settling);
}

constexpr pc::Nanos kFrame = pc::kFrame;

INSTANTIATE_TEST_SUITE_P(
    Clocks, AudioFeedDriftTest,
    ::testing::Values(Case{"SameClockFrames", 0, kFrame},
                      Case{"SameClockMilliseconds", 0, 1'000'000},
                      Case{"Fast100ppm", 1e-4, kFrame},
                      Case{"Slow100ppm", -1e-4, kFrame},
                      Case{"Fast2Percent", 0.022, kFrame},
                      Case{"Slow2Percent", -0.022, kFrame},
                      Case{"Fast4Percent", 0.043, kFrame},
                      Case{"Slow4Percent", -0.043, 1'000'000},
                      Case{"LargerBlocks", 0.01, kFrame, 480}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(AudioFeed, SilenceUntilPrimedThenAfterAnUnderrunAgain) {
  AudioFeed feed;
  std::vector<int16_t> out(512, 7);
  std::vector<int16_t> in(600, 1000);
  feed.Push(in.data(), in.size());
  feed.Fill(out.data(), out.size(), 0);
  EXPECT_EQ(out, std::vector<int16_t>(512, 0)) << "too little to start";

  feed.Push(in.data(), in.size());  // 1200 waiting
  feed.Fill(out.data(), out.size(), 10'000'000);
  EXPECT_EQ(out, std::vector<int16_t>(512, 1000));
  feed.Fill(out.data(), out.size(), 20'000'000);  // 688 waiting: enough for this block
  EXPECT_EQ(out, std::vector<int16_t>(512, 1000));
  feed.Fill(out.data(), out.size(), 30'000'000);  // 176 left: short
  EXPECT_EQ(feed.stats().underruns, 1u);
  EXPECT_EQ(out[175], 1000);
  EXPECT_EQ(out[176], 0);

  feed.Push(in.data(), 100);
  feed.Fill(out.data(), out.size(), 40'000'000);
  EXPECT_EQ(out, std::vector<int16_t>(512, 0)) << "waits to fill again";
  EXPECT_EQ(feed.stats().underruns, 1u);
}

TEST(AudioFeed, AFullRingDropsWhatDoesNotFit) {
  AudioFeed feed;
  std::vector<int16_t> in(AudioFeed::kCapacity + 100, 5);
  feed.Push(in.data(), in.size());
  EXPECT_EQ(feed.stats().overflow_samples, 100u);
}

}  // namespace
}  // namespace host
