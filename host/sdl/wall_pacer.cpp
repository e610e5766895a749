/*
 * Turns machine time into wall-clock sleeps that Wake can cut short from another thread, with the
 * base, the wake flag and the statistics all guarded by one mutex.
 */
#include "host/sdl/wall_pacer.h"

#include <algorithm>

namespace host {

pc::Nanos WallPacer::Idle(pc::Nanos now, pc::Nanos target) {
  std::unique_lock<std::mutex> lock(mutex_);
  ++stats_.idles;
  Clock::time_point wall = Clock::now();
  if (!started_ || wall - Due(now) > std::chrono::nanoseconds(kMaxLag)) {
    if (started_) ++stats_.catch_ups;
    started_ = true;
    base_wall_ = wall;
    base_machine_ = now;
  }
  if (target <= now) return now;

  Clock::time_point due = Due(target);
  // The flag makes a Wake sent before the sleep end it at once, and a spurious wakeup go on
  // waiting.
  bool woken = cv_.wait_until(lock, due, [this] { return woken_; });
  woken_ = false;
  wall = Clock::now();
  if (!woken) {
    stats_.late_us.Add(std::chrono::duration<double, std::micro>(wall - due).count());
    return target;
  }
  ++stats_.woken;
  if (wall >= due) return target;
  auto since_base = std::chrono::duration_cast<std::chrono::nanoseconds>(wall - base_wall_).count();
  pc::Nanos reached = base_machine_ + pc::Nanos(std::max<int64_t>(0, since_base));
  // Woken 50 ms after a base at machine time 0, this gives about 50 ms; the clamp keeps machine
  // time from running backwards or past target.
  return std::clamp(reached, now, target);
}

void WallPacer::Wake() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
  }
  cv_.notify_all();
}

std::optional<WallPacer::Clock::time_point> WallPacer::WallTime(pc::Nanos t) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!started_) return std::nullopt;
  return Due(t);
}

WallPacer::Stats WallPacer::stats() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stats_;
}

}  // namespace host
