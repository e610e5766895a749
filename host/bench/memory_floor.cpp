/*
 * Times two memory jobs on the calling thread: filling a picture, then copying it row by row into
 * a wider buffer. Both run through the same paced loop, which takes CPU time from the thread's
 * rusage and elapsed time from the steady clock. The fill goes first because the copy reads the
 * picture it leaves behind.
 */
#include "host/bench/memory_floor.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bench {
namespace {

double ThreadCpuSeconds() {
  rusage r{};
  getrusage(RUSAGE_THREAD, &r);
  return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Runs `work` once a frame for `seconds`, sleeping between frames; the CPU
// share of this thread (sleeps and wake-ups included) and the mean time of
// one `work`.
template <typename Work>
void OncePerFrame(double seconds, Work work, double& percent, double& ms) {
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::nanoseconds(14'268'250);  // 1 / 70.086 Hz
  // The fraction is cut: 3 seconds gives int(210.258) = 210 frames.
  const int frames = int(seconds * 70.086);
  double busy = 0;
  const double cpu = ThreadCpuSeconds();
  const auto start = Clock::now();
  for (int f = 0; f < frames; ++f) {
    // Deadlines count from the start, not from the last wake-up, so one late frame does not push
    // back those after it.
    std::this_thread::sleep_until(start + frame * (f + 1));
    const auto t0 = Clock::now();
    work(f);
    busy += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  percent = 100 * (ThreadCpuSeconds() - cpu) / wall;
  ms = busy / frames;
}

}  // namespace

MemoryFloor MeasureMemoryFloor(int width, int height, int screen_width, double seconds) {
  MemoryFloor m;
  const size_t row = size_t(width), n = row * size_t(height);
  std::vector<uint32_t> picture(n, 0), screen(size_t(screen_width) * size_t(height), 0);
  std::vector<uint32_t> line(row);
  OncePerFrame(
      seconds,
      [&](int f) {
        for (size_t x = 0; x < row; ++x) line[x] = uint32_t(f) * 0x010101u + uint32_t(x);
        for (size_t y = 0; y < size_t(height); ++y) {
          uint32_t* out = picture.data() + y * row;
          size_t x = 0;
#if defined(__SSE2__)
          // Streaming stores need a 16-byte aligned address, so up to three pixels are written
          // singly first.
          for (; x < row && (reinterpret_cast<uintptr_t>(out + x) & 15); ++x) out[x] = line[x];
          for (; x + 4 <= row; x += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + x)));
#endif
          // Writes the last pixels that do not fill a group of four, or the whole row without
          // SSE2.
          for (; x < row; ++x) out[x] = line[x];
        }
#if defined(__SSE2__)
        // Streaming stores are weakly ordered and may wait in write-combining buffers; the fence
        // drains them inside the timed work.
        _mm_sfence();
#endif
      },
      m.write_percent, m.write_ms);
  OncePerFrame(
      seconds,
      [&](int) {
        // screen_width must be at least width, or the last row would run past the end of the
        // screen.
        for (size_t y = 0; y < size_t(height); ++y)
          std::memcpy(screen.data() + y * size_t(screen_width), picture.data() + y * row, row * 4);
      },
      m.copy_percent, m.copy_ms);
  return m;
}

}  // namespace bench
