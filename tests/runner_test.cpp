// The runner as a user meets it: options, exit statuses, the text screen
// printed at the end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

struct Output {
  int status;
  std::string out;
};

Output RunRunner(const std::string& args) {
  std::string cmd = std::string(KV_RUNNER) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  int status = pclose(p);
  return Output{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

const std::string kProbe = std::string("--headless --drive ") + KV_TEST_PROGRAMS + " --program PROBE.EXE ";

TEST(Runner, ExitStatusIsTheProgramsExitCode) {
  EXPECT_EQ(RunRunner(kProbe + "exit 77").status, 77);
  EXPECT_EQ(RunRunner(kProbe + "exit 0").status, 0);
}

TEST(Runner, OptionsAndHelp) {
  Output help = RunRunner("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_EQ(RunRunner("--frobnicate").status, 2);
  EXPECT_EQ(RunRunner("--headless --keys 10:Nokey+").status, 2);
  Output missing = RunRunner("--headless --program NOSUCH.EXE --drive /tmp");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("file not found"), std::string::npos);
}

TEST(Runner, MaxFramesStopsWithAMessage) {
  Output o = RunRunner(kProbe + "--max-frames 5 keys 100");
  EXPECT_EQ(o.status, 124);
  EXPECT_NE(o.out.find("stopped after 5 frames"), std::string::npos);
}

TEST(Runner, PrintsTheTextScreenAtTheEnd) {
  Output o = RunRunner(kProbe + "console");
  EXPECT_EQ(o.out, "\n" + std::string(77, ' ') + "abc\nd\n" + std::string(20, '\n') + "last\n");
}

}  // namespace

namespace {

TEST(Runner, WithoutADisplaySaysSoAndSuggestsHeadless) {
  std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy ") + KV_RUNNER + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(out.find("no display"), std::string::npos) << out;
  EXPECT_NE(out.find("--headless"), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

// The real-time path in a window on a virtual display: scripted keys reach
// the keyboard controller's port in real time as they do headless.
TEST(Runner, RealTimeKeysReachPort60) {
  if (system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  std::string cmd = std::string("SDL_AUDIODRIVER=dummy xvfb-run -a ") + KV_RUNNER +
                    " --drive " + KV_TEST_PROGRAMS +
                    " --program PROBE.EXE --keys 2:Space+,3:Space- keys 5 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  EXPECT_EQ(out, "00 39 B9 B9 B9 \r\n");
}

}  // namespace
