// The card's output on its way to the sound device: a ring that the
// machine's thread fills and the device's thread empties.
//
// The machine makes 48,000 samples a second of wall time (its clock is
// paced to the wall clock); the device's own clock runs a little fast or
// slow. So the reader measures the device's rate against the wall clock
// and takes that many more or fewer samples from the ring, dropping or
// repeating single samples spread over the block; a slow correction on the
// ring's low point keeps it just above one device block. Playing starts
// when the ring holds a block and the margin, and starts again so after an
// underrun.
//
// The sound lags the machine's clock by how late the machine hands its
// samples over (up to a frame: it hands them over as its clock passes them),
// one block, the margin, and the device's own buffer.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "pc/core/time.h"

namespace host {

class AudioFeed {
 public:
  static constexpr size_t kCapacity = 4096;   // 85 ms
  static constexpr int64_t kMargin = 384;      // kept beyond one block at the low point (8 ms)
  static constexpr int64_t kDeadBand = 96;     // low point error left alone (2 ms)
  static constexpr int kWindow = 16;           // blocks over which the low point is taken
  static constexpr pc::Nanos kSettle = 500'000'000;  // device start-up left out; then the least span measured

  struct Stats {
    uint64_t underruns = 0;         // blocks that found the ring short while playing
    uint64_t overflow_samples = 0;  // samples dropped because the ring was full
    uint64_t adjusted_samples = 0;  // samples dropped or repeated to follow the device's clock
    size_t max_fill = 0;            // most samples waiting at the start of a block
    uint64_t played = 0;            // samples taken from the ring
  };

  // Machine thread.
  void Push(const int16_t* samples, size_t count);

  // Device thread: `count` samples for the device, which asks at wall time
  // `now` (any steady clock).
  void Fill(int16_t* out, size_t count, pc::Nanos now);

  Stats stats() const;

  // The last block the device took: when, and how many samples it found
  // already played before it (so the machine time of its first sample).
  struct Block {
    pc::Nanos time = 0;
    uint64_t first_sample = 0;
  };
  Block last_block() const;

 private:
  // The device's rate in samples a second of wall time, once known.
  double DeviceRate(size_t count, pc::Nanos now);

  std::array<int16_t, kCapacity> ring_{};
  std::atomic<size_t> head_{0};  // samples ever written
  std::atomic<size_t> tail_{0};  // samples ever read

  // Reader state.
  bool playing_ = false;
  int64_t window_low_ = 0;
  int window_blocks_ = 0;
  double level_correction_ = 0;  // samples a block, from the low point
  double carry_ = 0;             // fraction of a sample not yet dropped or repeated
  enum class RatePhase { kNone, kSettling, kMeasuring } rate_phase_ = RatePhase::kNone;
  pc::Nanos rate_since_ = 0;    // start of the phase
  uint64_t taken_since_ = 0;    // samples the device took since then

  // The last block, written by the device's thread under a sequence count
  // (odd while it writes), read without locks.
  std::atomic<uint64_t> block_seq_{0};
  std::atomic<pc::Nanos> block_time_{0};
  std::atomic<uint64_t> block_first_{0};

  std::atomic<uint64_t> underruns_{0}, overflow_{0}, adjusted_{0};
  std::atomic<size_t> max_fill_{0};
};

}  // namespace host
