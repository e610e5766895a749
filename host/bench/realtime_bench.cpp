// kv_realtime_bench: the real-time front end under the show's load. A
// stand-in machine thread works as the machine does, at its pace: each
// 70.086 Hz frame it spends machine time on the frame's work, idles to the
// display start, hands over a 320x200 picture and the sound up to then.
// The front end paces it to the wall clock, shows it in its window and
// plays the sound. At the end: frames made, shown and dropped, frame
// timing, sound underruns and latency, the CPU share of this process and of
// the display server, peak memory, the time from launch to the first picture;
// then what memory alone costs here for a picture of the window's size
// (bench::MeasureMemoryFloor), the least either share can be.
//
//   kv_realtime_bench [--seconds N] [--server-pid PID] [--launched NS]
//     --server-pid: the display server, whose CPU share is read from /proc
//     --launched: when the process was started, CLOCK_REALTIME nanoseconds
//   (run_realtime_bench.sh runs it under an Xvfb of its own)
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/bench/memory_floor.h"
#include "host/sdl/sdl_realtime_frontend.h"

namespace {

constexpr pc::Nanos kSecond = 1'000'000'000;
constexpr pc::Nanos kFrameWork = 4'000'000;   // machine time of a frame's port and video writes
constexpr pc::Nanos kSettling = 5 * kSecond;  // start-up left out of the steady-state figures

class NoInput : public pc::HostInput {
 public:
  void PostScanCode(uint8_t) override {}
  void RequestClose() override {}
};

// A moving picture that changes every pixel every frame.
void DrawFrame(uint64_t n, std::vector<uint8_t>& rgb) {
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      uint8_t* p = &rgb[size_t(y * 320 + x) * 3];
      p[0] = uint8_t(x + n);
      p[1] = uint8_t(y * 2 + n);
      p[2] = uint8_t((x ^ y) + 3 * n);
    }
}

double CpuSeconds() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

double PeakMegabytes() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return double(r.ru_maxrss) / 1024;  // kilobytes on Linux
}

// User and system time of another process, from /proc/PID/stat; -1 if it
// cannot be read.
double ProcessCpuSeconds(long pid) {
  if (pid <= 0) return -1;
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!f) return -1;
  char buf[1024];
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  const char* p = std::strrchr(buf, ')');  // the name may hold blanks
  unsigned long long utime = 0, stime = 0;
  if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
    return -1;
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

int64_t RealtimeNanos() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t main_realtime = RealtimeNanos();
  const auto main_steady = std::chrono::steady_clock::now();
  double seconds = 60;
  long server_pid = 0;
  int64_t launched = main_realtime;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--server-pid") == 0 && i + 1 < argc) {
      server_pid = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--launched") == 0 && i + 1 < argc) {
      launched = std::atoll(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: kv_realtime_bench [--seconds N] [--server-pid PID] [--launched NS]\n");
      return 2;
    }
  }
  NoInput input;
  std::string problem;
  auto created = host::CreateSdlFrontend(host::SdlOptions{.terminal = false}, problem);
  if (!created) {
    std::fprintf(stderr, "kv_realtime_bench: %s\n", problem.c_str());
    return 2;
  }
  auto& frontend = static_cast<host::SdlRealtimeFrontend&>(*created);
  if (!frontend.display_problem().empty()) {
    std::fprintf(stderr, "kv_realtime_bench: no display (%s); run it under Xvfb (run_realtime_bench.sh)\n",
                 frontend.display_problem().c_str());
    return 2;
  }
  const pc::Nanos end = pc::Nanos(seconds * 1e9);
  host::SdlRealtimeFrontend::Stats settled;
  host::RunningStats latency_ms;  // the sound's lag behind the machine's clock, once a frame
  double cpu_settled = 0, server_settled = -1;
  std::chrono::steady_clock::time_point wall_settled;

  std::thread machine([&] {
    std::vector<uint8_t> rgb(320 * 200 * 3);
    std::vector<int16_t> sound;
    uint64_t samples = 0;
    double phase = 0;
    pc::Nanos now = 0;
    bool marked = false;
    for (uint64_t frame = 0;; ++frame) {
      pc::Nanos display = frame * pc::kFrame + pc::kDisplayStartLine * pc::kScanLine;
      if (display >= end) break;
      now += kFrameWork;
      while (now < display) now = frontend.Idle(now, display);
      DrawFrame(frame, rgb);
      pc::DisplayFrame f;
      f.number = frame;
      f.time = now;
      f.graphics = true;
      f.rgb = rgb.data();
      frontend.OnFrame(f);
      uint64_t due = now * 48000 / kSecond;
      sound.clear();
      for (; samples < due; ++samples, phase += 2 * M_PI * 440 / 48000)
        sound.push_back(int16_t(8000 * std::sin(phase)));
      frontend.OnAudio(sound.data(), sound.size());
      if (marked) {
        double latency = frontend.stats().audio_latency_ms;
        if (!std::isnan(latency)) latency_ms.Add(latency);
      }
      if (!marked && now >= kSettling) {
        marked = true;
        settled = frontend.stats();
        cpu_settled = CpuSeconds();
        server_settled = ProcessCpuSeconds(server_pid);
        wall_settled = std::chrono::steady_clock::now();
      }
    }
    frontend.OnMachineEnd();
  });

  frontend.RunEventLoop(input);
  machine.join();
  double cpu = CpuSeconds() - cpu_settled;
  double server_now = ProcessCpuSeconds(server_pid);
  double server = server_settled >= 0 && server_now >= 0 ? server_now - server_settled : -1;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_settled).count();
  host::SdlRealtimeFrontend::Stats s = frontend.stats();

  const double first_picture_ms =
      double(main_realtime - launched) / 1e6 +
      std::chrono::duration<double, std::milli>(s.first_present - main_steady).count();

  std::printf("run: %.0f s of machine time at 960x720, %s, sound driver %s (block %d samples)\n", seconds,
              s.renderer.c_str(), s.audio_driver.empty() ? "none" : s.audio_driver.c_str(), s.audio_block);
  std::printf("frames: %llu made, %llu shown (%llu of them unchanged), %llu dropped; %llu presents\n",
              (unsigned long long)s.frames, (unsigned long long)s.shown, (unsigned long long)s.unchanged,
              (unsigned long long)s.frames_dropped, (unsigned long long)s.presented);
  std::printf("present interval: mean %.3f ms, sd %.3f ms, min %.3f ms, max %.3f ms (frame %.3f ms)\n",
              s.present_interval_ms.mean(), s.present_interval_ms.stddev(), s.present_interval_ms.min(),
              s.present_interval_ms.max(), double(pc::kFrame) / 1e6);
  std::printf("machine wake-up lateness: mean %.1f us, sd %.1f us, max %.1f us over %llu sleeps; %llu catch-ups\n",
              s.pacer.late_us.mean(), s.pacer.late_us.stddev(), s.pacer.late_us.max(),
              (unsigned long long)s.pacer.late_us.count(), (unsigned long long)s.pacer.catch_ups);
  std::printf("sound: %llu underruns (%llu after the first %llu s), %llu samples dropped or repeated for the "
              "device's clock (%llu after), %llu overflowed\n",
              (unsigned long long)s.audio.underruns, (unsigned long long)(s.audio.underruns - settled.audio.underruns),
              (unsigned long long)(kSettling / kSecond), (unsigned long long)s.audio.adjusted_samples,
              (unsigned long long)(s.audio.adjusted_samples - settled.audio.adjusted_samples),
              (unsigned long long)s.audio.overflow_samples);
  std::printf("sound latency behind the machine's clock: mean %.1f ms, max %.1f ms (ring at most %.1f ms, "
              "device block %.1f ms)\n",
              latency_ms.mean(), latency_ms.max(), double(s.audio.max_fill) / 48.0, s.audio_block / 48.0);
  std::printf("cpu: %.1f%% of one core after the first %llu s (%.2f s in %.2f s)\n", 100 * cpu / wall,
              (unsigned long long)(kSettling / kSecond), cpu, wall);
  if (server >= 0)
    std::printf("display server cpu: %.1f%% of one core over the same time (%.2f s)\n", 100 * server / wall, server);
  else
    std::printf("display server cpu: not measured (no --server-pid)\n");
  std::printf("peak memory: %.1f MB\n", PeakMegabytes());
  std::printf("first picture: %.1f ms after launch\n", first_picture_ms);
  // Measured once the window is gone, so as not to disturb the run.
  const bench::MemoryFloor floor = bench::MeasureMemoryFloor(960, 720, 1280, 3);
  std::printf("memory floor here, once a frame after its sleep: writing a 960x720 picture %.2f ms (%.1f%% of one "
              "core), copying it into a 1280-wide screen %.2f ms (%.1f%%)\n",
              floor.write_ms, floor.write_percent, floor.copy_ms, floor.copy_percent);
  return 0;
}
