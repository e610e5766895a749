// The runner as a user meets it: options, exit statuses, the text screen
// printed at the end.
#include <gtest/gtest.h>
#include <sys/wait.h>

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
