// The terminal the runner was started from, while the show runs: the keys
// typed on it reach the machine's keyboard, the machine's text screens are
// drawn on it, and it is left as it was found (modes, attributes, cursor)
// on every way out: Close, the destructor, exit(), and the signals that
// end the process (a handler the program had for one still runs after).
#pragma once

#include <termios.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "host/terminal/ansi_screen.h"
#include "host/terminal/text_screen.h"
#include "pc/core/host_input.h"

namespace host {

class TerminalSession {
 public:
  // Whether both descriptors are a terminal and the process is in its
  // foreground: the condition for a session.
  static bool IsTerminal(int in_fd, int out_fd);

  // Puts the terminal of in_fd in character mode without echo (signal keys
  // such as Ctrl+C keep working) and starts reading keys. One session at a
  // time in a process.
  TerminalSession(int in_fd, int out_fd, pc::HostInput& input);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Draws the screen (only what changed since the last one).
  void Show(const TextScreen& screen);
  // Stops reading keys and leaves the terminal as it was found. Idempotent.
  void Close();

  // How long a typed key is held down, and the pause after its release: a
  // terminal reports only characters, and a program that reads the
  // keyboard port once a frame must see both the press and the release.
  static constexpr int kHoldMs = 100;
  static constexpr int kGapMs = 50;
  // How long a lone ESC waits for the rest of a sequence.
  static constexpr int kEscWaitMs = 50;

 private:
  void ReadKeys();
  // Sleeps, or returns false at once when the session closes.
  bool Pause(int ms);

  int in_fd_, out_fd_;
  pc::HostInput& input_;
  termios saved_{};
  int stop_pipe_[2] = {-1, -1};
  std::mutex draw_mutex_;
  AnsiScreen screen_;
  std::thread reader_;
  bool closed_ = false;
};

}  // namespace host
