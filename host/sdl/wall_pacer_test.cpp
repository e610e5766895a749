/*
 * Checks the pacer against the real steady clock: sleeps that run out, sleeps cut short by Wake,
 * and lags below and above kMaxLag. Each test first calls Idle(0, 0), which sets the base without
 * sleeping.
 */
#include "host/sdl/wall_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace host {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
constexpr pc::Nanos kMs = 1'000'000;

TEST(WallPacer, SleepsUntilTheTargetIsDue) {
  WallPacer pacer;
  EXPECT_EQ(pacer.Idle(0, 0), 0u);  // the base: machine time 0 is now
  auto start = Clock::now();
  EXPECT_EQ(pacer.Idle(0, 30 * kMs), 30 * kMs);
  // 29 and not 30, because the base was taken slightly before start, so the sleep seen from here
  // can be a little shorter.
  EXPECT_GE(Clock::now() - start, 29ms);
  EXPECT_EQ(pacer.Idle(30 * kMs, 45 * kMs), 45 * kMs);
  EXPECT_GE(Clock::now() - start, 44ms);
}

TEST(WallPacer, HostInputEndsTheSleepWithTheTimeReached) {
  WallPacer pacer;
  pacer.Idle(0, 0);
  std::thread input([&] {
    std::this_thread::sleep_for(50ms);
    pacer.Wake();
  });
  // The target is a minute away, so a result below it can only come from the wake.
  pc::Nanos reached = pacer.Idle(0, 60'000 * kMs);
  input.join();
  EXPECT_GE(reached, 50 * kMs);
  EXPECT_LT(reached, 60'000 * kMs);
  EXPECT_EQ(pacer.stats().woken, 1u);
}

TEST(WallPacer, InputBeforeTheSleepIsNotLost) {
  WallPacer pacer;
  pacer.Idle(0, 0);
  pacer.Wake();
  pc::Nanos reached = pacer.Idle(0, 60'000 * kMs);
  EXPECT_LT(reached, 60'000 * kMs);
}

TEST(WallPacer, ASmallLagIsMadeUp) {
  WallPacer pacer;
  pacer.Idle(0, 0);
  // Idle then finds a lag of about 40 ms, 50 less the machine's 10, which is under kMaxLag, so the
  // base stays.
  std::this_thread::sleep_for(50ms);
  // Due 20 ms after the base, which is 50 ms ago: no sleep.
  EXPECT_EQ(pacer.Idle(10 * kMs, 20 * kMs), 20 * kMs);
  EXPECT_EQ(pacer.stats().catch_ups, 0u);
}

TEST(WallPacer, AfterAStallTheMachineGoesOnFromThePresent) {
  WallPacer pacer;
  pacer.Idle(0, 0);
  std::this_thread::sleep_for(std::chrono::nanoseconds(WallPacer::kMaxLag) + 100ms);
  auto start = Clock::now();
  EXPECT_EQ(pacer.Idle(1 * kMs, 21 * kMs), 21 * kMs);
  EXPECT_GE(Clock::now() - start, 19ms);  // the 20 ms wait is kept, not skipped
  EXPECT_EQ(pacer.stats().catch_ups, 1u);
}

TEST(WallPacer, ATargetNotAheadReturnsAtOnce) {
  WallPacer pacer;
  pacer.Idle(0, 0);
  EXPECT_EQ(pacer.Idle(5 * kMs, 5 * kMs), 5 * kMs);
}

}  // namespace
}  // namespace host
