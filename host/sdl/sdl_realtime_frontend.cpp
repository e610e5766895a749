#include "host/sdl/sdl_realtime_frontend.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/sdl/sdl_keys.h"
#include "pc/core/exit_events.h"

namespace host {
namespace {

// The longest the loop waits without news: only a safety net, every
// frame wakes it.
constexpr int kLoopWaitMs = 250;
// While the window is shown, how often at least its events are looked at:
// frames come every 14.3 ms and wake the loop, so this only matters when
// they stop; a little over a frame, so that it never wakes the loop between
// two frames. Waking it through SDL's own event queue instead would cost a
// round trip to the X server a frame.
constexpr int kWindowEventsMs = 16;

}  // namespace

SdlRealtimeFrontend::Video::Video() {
  // Signals keep their default action (and the terminal's restore): Ctrl+C
  // ends the process rather than turning into a window close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Without a Wayland display only X11 can answer; asking Wayland anyway
  // makes its library complain on stderr.
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const char* x11 = SDL_getenv("DISPLAY");
  bool x11_only = !SDL_getenv("SDL_VIDEODRIVER") && !(wayland && *wayland);
  if (x11_only) {
    if (!x11 || !*x11) {
      problem = "DISPLAY is not set";
      return;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (x11_only || (asked && std::string(asked) == "x11"))
      problem = x11 && *x11 ? std::string("cannot open display ") + x11 : std::string("DISPLAY is not set");
    else
      problem = SDL_GetError();
    return;
  }
  // Where no window system answers, SDL falls back to drawing off screen,
  // where nobody sees the show: that counts as no display unless asked for.
  std::string driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  bool unseen = (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked);
  if (unseen || SDL_GetNumVideoDisplays() < 1) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const char* display = SDL_getenv("DISPLAY");
    problem = !display || !*display ? std::string("DISPLAY is not set") : std::string("cannot open display ") + display;
    return;
  }
  ok = true;
}

SdlRealtimeFrontend::Video::~Video() {
  if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // With nothing of SDL left in use, all of it ends (its D-Bus connection too).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::string NoDisplayMessage(const std::string& problem) {
  return "no display (" + problem + "); use --headless to run without a window";
}

SdlRealtimeFrontend::SdlRealtimeFrontend(const SdlOptions& options)
    : options_(options),
      has_audio_(audio_.open()),
      has_terminal_(options.terminal && TerminalSession::IsTerminal(STDIN_FILENO, STDOUT_FILENO)) {}

SdlRealtimeFrontend::~SdlRealtimeFrontend() {
  Finish();
  LeaveTerminal(nullptr);
}

// --- Machine thread ------------------------------------------------------

void SdlRealtimeFrontend::OnFrame(const pc::DisplayFrame& frame) {
  // Text screens need no window; the first picture does.
  if (frame.graphics && !video_.ok) throw pc::MachineStop{kNoDisplayStatus, NoDisplayMessage(video_.problem)};
  if (frame.graphics) picture_shown_ = true;
  frames_.Put(frame);
  Wake();
}

void SdlRealtimeFrontend::OnAudio(const int16_t* samples, size_t count) { audio_.Push(samples, count); }

pc::Nanos SdlRealtimeFrontend::Idle(pc::Nanos now, pc::Nanos target) { return pacer_.Idle(now, target); }

void SdlRealtimeFrontend::OnKeyWaitWithNothingToCome() {
  if (has_terminal_ || picture_shown_) return;
  throw pc::MachineStop{124, "the program waits for a key and none can come (no terminal, no window)"};
}

void SdlRealtimeFrontend::OnMachineEnd() {
  ended_ = true;
  Wake();
}

void SdlRealtimeFrontend::Wake() {
  {
    std::lock_guard<std::mutex> lock(wake_mutex_);
    woken_ = true;
  }
  wake_cv_.notify_one();
}

// --- Main thread ---------------------------------------------------------

void SdlRealtimeFrontend::RunEventLoop(pc::HostInput& input) {
  Start(input);
  while (PumpOnce(kLoopWaitMs)) {
  }
  Finish();
}

void SdlRealtimeFrontend::Start(pc::HostInput& input) {
  input_ = std::make_unique<WakingInput>(input, pacer_);
  if (has_terminal_) terminal_ = std::make_unique<TerminalSession>(STDIN_FILENO, STDOUT_FILENO, *input_);
}

bool SdlRealtimeFrontend::PumpOnce(int timeout_ms) {
  int wait = frames_.HasNew() || redraw_ || ended_ ? 0 : timeout_ms;
  if (window_shown_) wait = std::min(wait, kWindowEventsMs);
  {
    std::unique_lock<std::mutex> lock(wake_mutex_);
    wake_cv_.wait_for(lock, std::chrono::milliseconds(wait), [this] { return woken_; });
    woken_ = false;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  ShowLatest();
  return !ended_;
}

void SdlRealtimeFrontend::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Close();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Close(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseHeldKeys(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
          if (screen_) screen_->Invalidate();
          redraw_ = true;
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      if (e.key.repeat) break;  // the machine's keyboard repeats held keys itself
      SDL_Scancode sc = e.key.keysym.scancode;
      bool alt_enter = (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
      if (alt_enter || sc == SDL_SCANCODE_F11) {
        if (screen_) screen_->ToggleFullscreen();
        break;
      }
      auto key = PcKeyFor(sc);
      if (!key || held_.count(sc)) break;
      held_[sc] = *key;
      std::vector<uint8_t> codes;
      AppendPress(*key, codes);
      for (uint8_t c : codes) input_->PostScanCode(c);
      break;
    }
    case SDL_KEYUP: {
      auto it = held_.find(e.key.keysym.scancode);
      if (it == held_.end()) break;
      std::vector<uint8_t> codes;
      AppendRelease(it->second, codes);
      held_.erase(it);
      for (uint8_t c : codes) input_->PostScanCode(c);
      break;
    }
    default:
      break;
  }
}

void SdlRealtimeFrontend::ReleaseHeldKeys() {
  std::vector<uint8_t> codes;
  for (const auto& [sc, key] : held_) AppendRelease(key, codes);
  held_.clear();
  for (uint8_t c : codes) input_->PostScanCode(c);
}

void SdlRealtimeFrontend::Close() {
  if (close_requested_) return;
  close_requested_ = true;
  ReleaseHeldKeys();
  // The machine ends the show (it sends the release of Del) and stops on
  // its own within 2 seconds; the window goes at once.
  if (screen_) screen_->Hide();
  window_shown_ = false;
  input_->RequestClose();
}

void SdlRealtimeFrontend::OpenWindow() {
  int w, h;
  SdlScreen::DefaultSize(w, h);
  std::string error;
  screen_ = SdlScreen::Open(kTitle, w, h, error);
  if (!screen_) {
    std::fprintf(stderr, "kalvorendium: cannot open the window: %s\n", error.c_str());
    Close();
    return;
  }
  SDL_StopTextInput();  // keys only; no text input or input methods
  window_shown_ = true;
  std::lock_guard<std::mutex> lock(stats_mutex_);
  renderer_ = screen_->path_name();
}

void SdlRealtimeFrontend::ShowLatest() {
  bool present = redraw_;
  redraw_ = false;
  if (frames_.Take(frame_)) {
    if (frame_.graphics) {
      if (!screen_ && !close_requested_) OpenWindow();
      if (screen_) {
        // A picture identical to the one in the window is shown already.
        bool changed = screen_->SetPicture(frame_.rgb.data());
        present |= changed;
        std::lock_guard<std::mutex> lock(stats_mutex_);
        ++shown_;
        if (!changed) ++unchanged_;
      }
    } else {
      if (terminal_) terminal_->Show(frame_.text);
      if (screen_) present |= screen_->ClearPicture();
    }
  }
  if (!present || !screen_ || !window_shown_) return;
  screen_->Present();
  auto now = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> lock(stats_mutex_);
  if (presented_++ > 0)
    present_interval_ms_.Add(std::chrono::duration<double, std::milli>(now - last_present_).count());
  else
    first_present_ = now;
  last_present_ = now;
}

void SdlRealtimeFrontend::Finish() {
  if (finished_) return;
  finished_ = true;
  window_shown_ = false;
  screen_.reset();
  audio_.Close();
}

bool SdlRealtimeFrontend::LeaveTerminal(const TextScreen* final_screen) {
  if (!terminal_) return false;
  // A program that ends within a frame of its last write has its last
  // screen shown here, not by a frame.
  if (final_screen) terminal_->Show(*final_screen);
  terminal_->Close();
  terminal_.reset();
  return final_screen != nullptr;
}

SdlRealtimeFrontend::Stats SdlRealtimeFrontend::stats() const {
  Stats s;
  s.frames = frames_.put();
  s.frames_dropped = frames_.dropped();
  {
    std::lock_guard<std::mutex> lock(stats_mutex_);
    s.presented = presented_;
    s.shown = shown_;
    s.unchanged = unchanged_;
    s.first_present = first_present_;
    s.present_interval_ms = present_interval_ms_;
    s.renderer = renderer_;
  }
  s.pacer = pacer_.stats();
  s.audio = audio_.stats();
  s.audio_block = audio_.block();
  s.audio_driver = audio_.driver();
  s.audio_latency_ms = std::nan("");
  AudioFeed::Block block = audio_.last_block();
  auto due = pacer_.WallTime(block.first_sample * 1'000'000'000 / 48000);
  if (due && block.first_sample > 0) {
    auto due_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(due->time_since_epoch()).count();
    s.audio_latency_ms = double(int64_t(block.time) - due_ns) / 1e6 + s.audio_block / 48.0;
  }
  return s;
}

}  // namespace host
