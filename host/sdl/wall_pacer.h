// Paces the machine's clock to the wall clock. Machine time t falls due at
// wall time base_wall + (t - base_machine), the base taken at the first
// Idle; Idle sleeps until its target falls due or Wake is called (host
// input), and never spins. A machine that has fallen more than kMaxLag
// behind (a stalled host) is not hurried to catch up: the base moves so
// that it goes on from the present.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "host/sdl/running_stats.h"
#include "pc/core/time.h"

namespace host {

class WallPacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr pc::Nanos kMaxLag = 100'000'000;

  struct Stats {
    uint64_t idles = 0;
    uint64_t woken = 0;      // Idle calls that host input ended early
    uint64_t catch_ups = 0;  // times the base moved after a stall
    RunningStats late_us;    // how late the sleeps that ran to their target woke
  };

  // Machine thread: sleeps until `target` is due or Wake is called; returns
  // the machine time reached, between `now` and `target`.
  pc::Nanos Idle(pc::Nanos now, pc::Nanos target);
  // Any thread: ends the current Idle at once, or the next one if the
  // machine is not idle now.
  void Wake();

  Stats stats() const;
  // The wall time at which machine time t falls due; none before the first Idle.
  std::optional<Clock::time_point> WallTime(pc::Nanos t) const;

 private:
  Clock::time_point Due(pc::Nanos t) const {
    return base_wall_ + std::chrono::nanoseconds(int64_t(t) - int64_t(base_machine_));
  }

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool woken_ = false;
  bool started_ = false;
  Clock::time_point base_wall_;
  pc::Nanos base_machine_ = 0;
  Stats stats_;
};

}  // namespace host
