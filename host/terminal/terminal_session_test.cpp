#include "host/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

class RecordingInput : public pc::HostInput {
 public:
  void PostScanCode(uint8_t code) override {
    std::lock_guard<std::mutex> lock(mutex_);
    codes_.push_back(code);
    times_.push_back(Clock::now());
    changed_.notify_all();
  }
  void RequestClose() override {}

  // Waits (at most 5 s) until n codes have come.
  std::vector<uint8_t> WaitFor(size_t n, std::vector<Clock::time_point>* times = nullptr) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(5), [&] { return codes_.size() >= n; });
    if (times) *times = times_;
    return codes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<uint8_t> codes_;
  std::vector<Clock::time_point> times_;
};

// A pseudo-terminal; what the session writes is collected from its master
// side, as a terminal emulator would read it, by a thread of its own (from
// StartReading on, where the test forks first: a child forked while another
// thread holds an allocator lock can hang in it).
class Pty {
 public:
  explicit Pty(bool read_now = true) {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 30;
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) std::abort();
    if (read_now) StartReading();
  }
  ~Pty() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    close(master_);
    close(slave_);
  }

  void StartReading() {
    reader_ = std::thread([this] {
      char buf[4096];
      for (;;) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
          if (stop_) return;
          continue;
        }
        ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) return;
        std::lock_guard<std::mutex> lock(mutex_);
        output_.append(buf, size_t(n));
      }
    });
  }

  int slave() const { return slave_; }
  void Type(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  // The output once nothing more has come for a moment.
  std::string Output() {
    for (size_t last = size_t(-1);;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      std::lock_guard<std::mutex> lock(mutex_);
      if (output_.size() == last) return output_;
      last = output_.size();
    }
  }
  termios Modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }

 private:
  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string output_;
};

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// The end of the output: attributes reset, cursor shown, then the line
// below the drawing (the terminal's output processing may add a CR).
bool EndsLeavingTheDrawing(const std::string& out) {
  size_t end = out.find_last_not_of("\r\n");
  if (end == std::string::npos || out.find('\n', end) == std::string::npos) return false;
  const std::string leave = "\x1b[0m\x1b[?25h";
  return end + 1 >= leave.size() && out.compare(end + 1 - leave.size(), leave.size(), leave) == 0;
}

TextScreen HiddenCursorScreen() {
  TextScreen s;
  for (int i = 0; i < 80 * 25; ++i) s.cells[i * 2] = 0xC4, s.cells[i * 2 + 1] = 0x07;
  s.cursor_visible = false;
  return s;
}

TEST(TerminalSession, CharacterModeWhileOpenAndTheTerminalRestoredAfter) {
  Pty pty;
  termios before = pty.Modes();
  RecordingInput input;
  {
    TerminalSession session(pty.slave(), pty.slave(), input);
    termios during = pty.Modes();
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(during.c_lflag & ISIG, 0u);  // Ctrl+C still stops the show
    session.Show(HiddenCursorScreen());
  }
  EXPECT_TRUE(SameModes(pty.Modes(), before));
  std::string out = pty.Output();
  EXPECT_NE(out.find("\u2500"), std::string::npos);
  EXPECT_NE(out.find("\x1b[?25l"), std::string::npos);
  EXPECT_TRUE(EndsLeavingTheDrawing(out));
}

TEST(TerminalSession, TypedKeysArePressedHeldAndReleased) {
  Pty pty;
  RecordingInput input;
  TerminalSession session(pty.slave(), pty.slave(), input);
  pty.Type("a\x1b[3~");
  std::vector<Clock::time_point> times;
  std::vector<uint8_t> codes = input.WaitFor(6, &times);
  EXPECT_EQ(codes, (std::vector<uint8_t>{0x1E, 0x9E, 0xE0, 0x53, 0xE0, 0xD3}));
  ASSERT_EQ(times.size(), 6u);
  EXPECT_GE(times[1] - times[0], std::chrono::milliseconds(TerminalSession::kHoldMs));
  EXPECT_GE(times[2] - times[1], std::chrono::milliseconds(TerminalSession::kGapMs));
}

TEST(TerminalSession, ALoneEscIsTheEscKey) {
  Pty pty;
  RecordingInput input;
  TerminalSession session(pty.slave(), pty.slave(), input);
  pty.Type("\x1b");
  EXPECT_EQ(input.WaitFor(2), (std::vector<uint8_t>{0x01, 0x81}));
}

// Ways a process ends with the session still open.
struct Ending {
  const char* name;
  std::function<void()> end;
  bool by_signal;
  int value;  // the signal, or the exit status
  std::function<void()> before = [] {};  // before the session opens
};

class TerminalSessionEndingTest : public ::testing::TestWithParam<Ending> {};

TEST_P(TerminalSessionEndingTest, LeavesTheTerminalAsFound) {
  Pty pty(false);
  termios before = pty.Modes();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child != 0) pty.StartReading();
  if (child == 0) {
    GetParam().before();
    RecordingInput input;
    auto* session = new TerminalSession(pty.slave(), pty.slave(), input);  // never closed
    session->Show(HiddenCursorScreen());
    GetParam().end();
    _exit(99);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (GetParam().by_signal) {
    int sig = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's handler takes a crash after the session's and ends
    // the process with its report.
    if (GetParam().value == SIGSEGV && WIFEXITED(status) && WEXITSTATUS(status) != 0) sig = SIGSEGV;
#endif
    EXPECT_EQ(sig, GetParam().value);
  } else {
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), GetParam().value);
  }
  EXPECT_TRUE(SameModes(pty.Modes(), before));
  std::string out = pty.Output();
  EXPECT_TRUE(EndsLeavingTheDrawing(out));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TerminalSessionEndingTest,
    ::testing::Values(Ending{"Exit", [] { std::exit(3); }, false, 3},
                      Ending{"Interrupt", [] { raise(SIGINT); }, true, SIGINT},
                      Ending{"Terminate", [] { raise(SIGTERM); }, true, SIGTERM},
                      Ending{"HangUp", [] { kill(getpid(), SIGHUP); }, true, SIGHUP},
                      Ending{"Abort", [] { std::abort(); }, true, SIGABRT},
                      Ending{"Crash", [] { raise(SIGSEGV); }, true, SIGSEGV},
                      // A handler of the program's own still runs, after the restore.
                      Ending{"OwnHandler", [] { raise(SIGTERM); }, false, 7,
                             [] { signal(SIGTERM, [](int) { _exit(7); }); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host
