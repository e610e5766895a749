// The runner started from a terminal on a machine without a display: the
// show's text screens run live in the terminal and take its keys; the
// first graphics mode stops the show with one line, the terminal as it was.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

struct TerminalRun {
  int status = -1;  // exit status; -1 if it did not exit by itself
  std::string out;  // everything written to the terminal
  termios before{}, after{};
};

// Runs the runner with `args` on a new pseudo-terminal (80x25, its
// controlling terminal, in the foreground) with no display and SDL's
// silent sound driver; types `keys` once `prompt` has appeared.
TerminalRun RunOnTerminal(const std::vector<std::string>& args, const std::string& prompt = "",
                          const std::string& keys = "") {
  TerminalRun run;
  int master = -1, slave = -1;
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    ADD_FAILURE() << "openpty";
    return run;
  }
  tcgetattr(slave, &run.before);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    close(master);
    close(slave);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv{const_cast<char*>(KV_RUNNER)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KV_RUNNER, argv.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool typed = keys.empty();
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buf[4096];
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) run.out.append(buf, size_t(n));
    }
    if (!typed && run.out.find(prompt) != std::string::npos) {
      typed = write(master, keys.data(), keys.size()) == ssize_t(keys.size());
    }
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the runner did not end; it wrote:\n" << run.out;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
  }
  for (;;) {  // what is left in the terminal
    pollfd p{master, POLLIN, 0};
    char buf[4096];
    ssize_t n = poll(&p, 1, 50) > 0 ? read(master, buf, sizeof buf) : 0;
    if (n <= 0) break;
    run.out.append(buf, size_t(n));
  }
  tcgetattr(slave, &run.after);
  close(master);
  close(slave);
  return run;
}

void ExpectTerminalRestored(const TerminalRun& run) {
  EXPECT_EQ(run.after.c_lflag, run.before.c_lflag) << "echo and line mode back";
  EXPECT_EQ(run.after.c_iflag, run.before.c_iflag);
  EXPECT_EQ(run.after.c_oflag, run.before.c_oflag);
  const size_t hidden = run.out.rfind("\x1b[?25l"), shown = run.out.rfind("\x1b[?25h");
  if (hidden != std::string::npos) {
    EXPECT_TRUE(shown != std::string::npos && shown > hidden) << "the cursor back";
  }
}

TEST(RunnerOnTerminal, HelpScreenIsShownAndASpaceEndsIt) {
  TerminalRun run = RunOnTerminal({"/?"}, "<SPACE>", " ");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("HELP SCREEN:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("/NOSB    Don't use the Soundblaster Card"), std::string::npos);
  EXPECT_EQ(run.out.find("no display"), std::string::npos) << "no window was needed";
  ExpectTerminalRestored(run);
}

TEST(RunnerOnTerminal, UnknownSwitchPrintsTheLoadersMessage) {
  TerminalRun run = RunOnTerminal({"/X"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("Unknown Parameter: /X"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("no display"), std::string::npos);
  ExpectTerminalRestored(run);
}

TEST(RunnerOnTerminal, TheShowStopsAtItsFirstPictureWithOneLine) {
  TerminalRun run = RunOnTerminal({});
  EXPECT_EQ(run.status, 2) << run.out;
  const std::string line =
      "kalvorendium: no display (DISPLAY is not set); use --headless to run without a window\r\n";
  ASSERT_GE(run.out.size(), line.size()) << run.out;
  EXPECT_EQ(run.out.substr(run.out.size() - line.size()), line) << "the last thing written";
  ExpectTerminalRestored(run);
}

}  // namespace
