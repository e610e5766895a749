#include "host/terminal/terminal_session.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "host/terminal/terminal_keys.h"

namespace host {
namespace {

// What a signal handler needs to put the terminal back: only plain data
// and lock-free atomics, as a handler may use nothing else. The bytes that
// leave the drawing are kept in two buffers, so that one is always whole.
struct Restore {
  std::atomic<bool> active{false};
  int in_fd = -1, out_fd = -1;
  termios saved{};
  char leave[2][64];
  std::atomic<int> leave_len[2];
  std::atomic<int> leave_index{-1};  // -1: nothing drawn yet
};
Restore g_restore;

void SetLeave(const std::string& bytes) {
  int i = g_restore.leave_index.load() == 0 ? 1 : 0;
  size_t n = std::min(bytes.size(), sizeof g_restore.leave[i]);
  std::memcpy(g_restore.leave[i], bytes.data(), n);
  g_restore.leave_len[i] = int(n);
  g_restore.leave_index = i;
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];
struct sigaction g_old_actions[kSignalCount];

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= size_t(w);
  }
}

// Async-signal-safe: the drawing left, modes restored.
void RestoreTerminal() {
  if (!g_restore.active.exchange(false)) return;
  int i = g_restore.leave_index.load();
  if (i >= 0) WriteAll(g_restore.out_fd, g_restore.leave[i], size_t(g_restore.leave_len[i].load()));
  tcsetattr(g_restore.in_fd, TCSANOW, &g_restore.saved);
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  RestoreTerminal();
  // Then as if this handler had not been there: the previous action back; a
  // fault recurs when its instruction runs again, a signal that was sent is
  // sent again (it waits until this handler returns).
  for (size_t i = 0; i < kSignalCount; ++i)
    if (kSignals[i] == sig) sigaction(sig, &g_old_actions[i], nullptr);
  if (info->si_code <= 0) raise(sig);
}

void AtExit() { RestoreTerminal(); }

void InstallSignalHandlers() {
  struct sigaction sa {};
  sa.sa_sigaction = OnFatalSignal;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  for (size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &sa, &g_old_actions[i]);
}

void RemoveSignalHandlers() {
  for (size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_old_actions[i], nullptr);
}

void TerminalSize(int fd, int& cols, int& rows) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
  } else {
    cols = TextScreen::kCols;
    rows = TextScreen::kRows;
  }
}

AnsiScreen ScreenFor(int fd) {
  int cols, rows;
  TerminalSize(fd, cols, rows);
  return AnsiScreen(cols, rows);
}

}  // namespace

bool TerminalSession::IsTerminal(int in_fd, int out_fd) {
  // In the background, changing the terminal's modes would stop the process.
  return isatty(in_fd) && isatty(out_fd) && tcgetpgrp(in_fd) == getpgrp();
}

TerminalSession::TerminalSession(int in_fd, int out_fd, pc::HostInput& input)
    : in_fd_(in_fd), out_fd_(out_fd), input_(input), screen_(ScreenFor(out_fd)) {
  if (g_restore.active) throw std::logic_error("a terminal session is already open");
  if (tcgetattr(in_fd_, &saved_) != 0) throw std::runtime_error("not a terminal");
  if (pipe(stop_pipe_) != 0) throw std::runtime_error("pipe failed");

  g_restore.in_fd = in_fd_;
  g_restore.out_fd = out_fd_;
  g_restore.saved = saved_;
  g_restore.leave_index = -1;
  static bool at_exit_registered = false;
  if (!at_exit_registered) at_exit_registered = std::atexit(AtExit) == 0;
  InstallSignalHandlers();
  g_restore.active = true;

  termios raw = saved_;
  raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(in_fd_, TCSANOW, &raw);

  reader_ = std::thread([this] { ReadKeys(); });
}

TerminalSession::~TerminalSession() {
  Close();
  close(stop_pipe_[0]);
  close(stop_pipe_[1]);
}

void TerminalSession::Show(const TextScreen& screen) {
  std::lock_guard<std::mutex> lock(draw_mutex_);
  if (closed_) return;
  std::string out = screen_.Draw(screen);
  if (out.empty()) return;
  std::fflush(stdout);  // what others printed comes first
  WriteAll(out_fd_, out.data(), out.size());
  SetLeave(screen_.Leave());
}

void TerminalSession::Close() {
  {
    std::lock_guard<std::mutex> lock(draw_mutex_);
    if (closed_) return;
    closed_ = true;
  }
  char stop = 1;
  WriteAll(stop_pipe_[1], &stop, 1);
  if (reader_.joinable()) reader_.join();
  std::fflush(stdout);
  RestoreTerminal();
  RemoveSignalHandlers();
}

bool TerminalSession::Pause(int ms) {
  pollfd p{stop_pipe_[0], POLLIN, 0};
  return poll(&p, 1, ms) == 0;
}

void TerminalSession::ReadKeys() {
  TerminalKeyParser parser;
  std::vector<KeyChord> keys;
  for (;;) {
    pollfd fds[2] = {{stop_pipe_[0], POLLIN, 0}, {in_fd_, POLLIN, 0}};
    int n = poll(fds, 2, parser.Pending() ? kEscWaitMs : -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || fds[0].revents) return;
    if (n == 0) {
      parser.Flush(keys);
    } else if (fds[1].revents & POLLIN) {
      uint8_t buf[64];
      ssize_t got = read(in_fd_, buf, sizeof buf);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;  // end of input
      for (ssize_t i = 0; i < got; ++i) parser.Feed(buf[i], keys);
    } else {
      return;  // hung up
    }
    for (const KeyChord& key : keys) {
      for (uint8_t code : key.PressCodes()) input_.PostScanCode(code);
      bool go_on = Pause(kHoldMs);
      for (uint8_t code : key.ReleaseCodes()) input_.PostScanCode(code);
      if (!go_on || !Pause(kGapMs)) return;
    }
    keys.clear();
  }
}

}  // namespace host
