// The real-time front end on SDL (see host/realtime_frontend.h). The machine's thread
// calls the pc::Frontend methods; the main thread runs the loop, which
// waits for a new frame (looking at the window's events at least every
// 8 ms while it is shown) and shows the latest frame.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "host/sdl/latest_frame.h"
#include "host/sdl/running_stats.h"
#include "host/sdl/sdl_audio_out.h"
#include "host/realtime_frontend.h"
#include "host/sdl/sdl_screen.h"
#include "host/sdl/waking_input.h"
#include "host/sdl/wall_pacer.h"
#include "host/terminal/scan_key.h"
#include "host/terminal/terminal_session.h"

namespace host {

// The one line that says why the show cannot go on without a display.
std::string NoDisplayMessage(const std::string& problem);

class SdlRealtimeFrontend final : public RealtimeFrontend {
 public:
  static constexpr const char* kTitle = "KALVORENDIUM";

  struct Stats {
    uint64_t frames = 0;             // frames the machine made
    uint64_t frames_dropped = 0;     // replaced by a newer one before they were shown
    uint64_t shown = 0;              // pictures in the window at some moment
    uint64_t unchanged = 0;          // of them, identical to the one before: nothing drawn
    uint64_t presented = 0;          // presents of the window (pictures drawn, redraws)
    std::chrono::steady_clock::time_point first_present;
    RunningStats present_interval_ms;
    WallPacer::Stats pacer;
    AudioFeed::Stats audio;
    int audio_block = 0;             // the device's block, in samples (0: no device)
    std::string audio_driver;        // SDL's sound driver
    // How far the sound lags the machine's clock: the device's last block,
    // heard one block after it was taken; NaN before the sound starts.
    double audio_latency_ms = 0;
    std::string renderer;            // SDL's renderer for the window, once open
  };

  // The exit status of a show stopped at its first picture for want of a
  // display.
  static constexpr int kNoDisplayStatus = 2;

  // Without a display the front end still runs text screens in the
  // terminal; the first graphics frame then stops the machine (OnFrame
  // throws pc::MachineStop with NoDisplayMessage).
  explicit SdlRealtimeFrontend(const SdlOptions& options);
  ~SdlRealtimeFrontend() override;

  // pc::Frontend, machine thread.
  bool WantsFrames() const override { return true; }
  void OnFrame(const pc::DisplayFrame& frame) override;
  bool WantsAudio() const override { return has_audio_; }
  void OnAudio(const int16_t* samples, size_t count) override;
  pc::Nanos Idle(pc::Nanos now, pc::Nanos target) override;
  // Keys come from the terminal or, once a picture has been shown, from
  // the window; with neither the machine stops (exit status 124).
  void OnKeyWaitWithNothingToCome() override;
  void OnMachineEnd() override;

  // Main thread.
  void RunEventLoop(pc::HostInput& input) override;
  bool LeaveTerminal(const TextScreen* final_screen) override;
  // RunEventLoop in steps: Start, then PumpOnce until it returns false.
  void Start(pc::HostInput& input);
  // One turn of the loop: waits up to timeout_ms for an event or a frame,
  // handles what came, shows the latest frame. False once the machine has
  // ended.
  bool PumpOnce(int timeout_ms);
  SdlScreen* screen() { return screen_.get(); }
  // Why no window can be had ("DISPLAY is not set"); empty with a display.
  const std::string& display_problem() const { return video_.problem; }
  Stats stats() const;

 private:
  void Wake();
  void Handle(const SDL_Event& e);
  void ShowLatest();
  void OpenWindow();
  void ReleaseHeldKeys();
  void Close();
  void Finish();

  // SDL's video and events, for as long as the front end lives, if there
  // is a display.
  struct Video {
    Video();
    ~Video();
    bool ok = false;
    std::string problem;  // why there is no display
  };

  SdlOptions options_;
  WallPacer pacer_;
  Video video_;
  SdlAudioOut audio_;
  const bool has_audio_;
  const bool has_terminal_;               // the terminal's keys reach the machine
  std::atomic<bool> picture_shown_{false};  // a graphics frame came, with a display
  std::unique_ptr<WakingInput> input_;
  std::unique_ptr<TerminalSession> terminal_;
  std::unique_ptr<SdlScreen> screen_;
  LatestFrame frames_;
  HeldFrame frame_;

  // Waking the main thread: a new frame, the machine's end.
  std::mutex wake_mutex_;
  std::condition_variable wake_cv_;
  bool woken_ = false;
  std::atomic<bool> window_shown_{false};

  std::atomic<bool> ended_{false};
  bool finished_ = false;
  bool close_requested_ = false;
  bool redraw_ = false;
  std::map<SDL_Scancode, ScanKey> held_;

  mutable std::mutex stats_mutex_;
  std::string renderer_;
  uint64_t presented_ = 0, shown_ = 0, unchanged_ = 0;
  std::chrono::steady_clock::time_point first_present_;
  RunningStats present_interval_ms_;
  std::chrono::steady_clock::time_point last_present_;
};

}  // namespace host
