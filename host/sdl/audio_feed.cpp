/*
 * Moves samples between two threads through a lock-free ring with one writer and one reader. Push
 * copies samples in and then publishes head_; Fill copies them out and then publishes tail_, which
 * frees the room. For each block Fill adds DeviceRate's clock correction to one from the ring's
 * lowest fill, and stretches or squeezes the block by the whole samples this gives.
 */
#include "host/sdl/audio_feed.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {
namespace {

constexpr double kRate = 48000.0;
constexpr double kLevelGain = 0.5;  // part of the low point's error corrected over the next window

}  // namespace

void AudioFeed::Push(const int16_t* samples, size_t count) {
  size_t head = head_.load(std::memory_order_relaxed);
  size_t tail = tail_.load(std::memory_order_acquire);
  // The counters are not reduced to ring positions, so their difference is the fill: head 5000 and
  // tail 1000 leave room for 96.
  size_t room = kCapacity - (head - tail);
  size_t n = std::min(count, room);
  for (size_t i = 0; i < n; ++i) ring_[(head + i) % kCapacity] = samples[i];
  head_.store(head + n, std::memory_order_release);
  if (n < count) overflow_.fetch_add(count - n, std::memory_order_relaxed);
}

// Returns 0 until both the settling and the first measuring span have passed. This block is
// counted after the division because it covers time after `now`: 50 blocks of 480 in 0.5 s give
// 48,000.
double AudioFeed::DeviceRate(size_t count, pc::Nanos now) {
  double rate = 0;
  switch (rate_phase_) {
    case RatePhase::kNone:
      rate_phase_ = RatePhase::kSettling;
      rate_since_ = now;
      break;
    case RatePhase::kSettling:
      if (now - rate_since_ >= kSettle) {
        rate_phase_ = RatePhase::kMeasuring;
        rate_since_ = now;
        taken_since_ = 0;
      }
      break;
    case RatePhase::kMeasuring:
      if (now - rate_since_ >= kSettle) rate = double(taken_since_) * 1e9 / double(now - rate_since_);
      break;
  }
  taken_since_ += count;
  return rate;
}

void AudioFeed::Fill(int16_t* out, size_t count, pc::Nanos now) {
  double device_rate = DeviceRate(count, now);
  size_t head = head_.load(std::memory_order_acquire);
  size_t tail = tail_.load(std::memory_order_relaxed);
  size_t avail = head - tail;
  block_seq_.fetch_add(1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  block_time_.store(now, std::memory_order_relaxed);
  block_first_.store(tail, std::memory_order_relaxed);
  block_seq_.fetch_add(1, std::memory_order_release);
  int64_t low_target = int64_t(count) + kMargin;
  if (!playing_) {
    // For blocks of 512 playing starts at 512 + 384 + 48 = 944 samples.
    if (int64_t(avail) < low_target + kDeadBand / 2) {
      std::memset(out, 0, count * sizeof *out);
      return;
    }
    playing_ = true;
    window_low_ = int64_t(avail);
    window_blocks_ = 0;
  }
  if (avail > max_fill_.load(std::memory_order_relaxed)) max_fill_.store(avail, std::memory_order_relaxed);

  window_low_ = std::min(window_low_, int64_t(avail));
  if (++window_blocks_ == kWindow) {
    int64_t error = window_low_ - low_target;
    // Only the part beyond the dead band counts: an error of 160 leaves 64, so 0.5 * 64 / 16 = 2
    // extra samples a block.
    int64_t outside = error > kDeadBand ? error - kDeadBand : error < -kDeadBand ? error + kDeadBand : 0;
    level_correction_ = kLevelGain * double(outside) / kWindow;
    window_low_ = int64_t(avail);
    window_blocks_ = 0;
  }

  double limit = double(count) / 16;
  double correction = level_correction_;
  // At 50,000 samples a second, a block of 500 needs 20 fewer.
  if (device_rate > 0) correction += double(count) * (kRate / device_rate - 1);
  carry_ += std::clamp(correction, -limit, limit);
  // The fraction is carried over: 2.5 a block takes 2, then 3.
  long extra = long(carry_);
  carry_ -= double(extra);
  size_t take = size_t(long(count) + extra);

  if (avail < take) {
    // Short: what there is, then silence, and wait for the ring to fill again.
    size_t got = avail;
    for (size_t i = 0; i < got; ++i) out[i] = ring_[(tail + i) % kCapacity];
    std::memset(out + got, 0, (count - got) * sizeof *out);
    tail_.store(tail + got, std::memory_order_release);
    underruns_.fetch_add(1, std::memory_order_relaxed);
    playing_ = false;
    carry_ = 0;
    return;
  }
  // take > count drops samples, take < count repeats some, spread evenly.
  for (size_t i = 0; i < count; ++i) out[i] = ring_[(tail + i * take / count) % kCapacity];
  // Published after the copy, so Push cannot overwrite samples still being read.
  tail_.store(tail + take, std::memory_order_release);
  if (extra != 0) adjusted_.fetch_add(uint64_t(std::labs(extra)), std::memory_order_relaxed);
}

AudioFeed::Block AudioFeed::last_block() const {
  for (;;) {
    uint64_t seq = block_seq_.load(std::memory_order_acquire);
    Block b{block_time_.load(std::memory_order_relaxed), block_first_.load(std::memory_order_relaxed)};
    std::atomic_thread_fence(std::memory_order_acquire);
    // An odd or changed count means the pair may be mixed, so read again.
    if (seq % 2 == 0 && block_seq_.load(std::memory_order_relaxed) == seq) return b;
  }
}

AudioFeed::Stats AudioFeed::stats() const {
  Stats s;
  s.underruns = underruns_.load(std::memory_order_relaxed);
  s.overflow_samples = overflow_.load(std::memory_order_relaxed);
  s.adjusted_samples = adjusted_.load(std::memory_order_relaxed);
  s.max_fill = max_fill_.load(std::memory_order_relaxed);
  s.played = tail_.load(std::memory_order_relaxed);
  return s;
}

}  // namespace host
