// The switch loop: whole, case-sensitive parameters; later /B and /I win;
// /NOSB wins over both wherever it stands; unknown parameters are listed
// and end the loader; /? ends the loop at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/loader/show_drive.h"

namespace loadertest {
namespace {

constexpr const char* kClosingLine = "Please enter parameter commands with '/' and in capital letters!";

// The port and interrupt handed to the driver, for a show that stops after
// its first part.
TEST(Switches, PortAndInterrupt) {
  struct Case {
    std::string args;
    uint16_t port, irq;
  } cases[] = {
      {"", 0x220, 7},
      {"/B240 /B210", 0x210, 7},
      {"/I5 /I2", 0x220, 2},
      {"/B230 /I3", 0x230, 3},
      {"/B250 /I7", 0x250, 7},
      {"/B260 /B220", 0x220, 7},
      {"/NOSB /B240", 0, 0},
      {"/B240 /NOSB", 0, 0},
      {"/I5 /NOSB /I2", 0, 0},
      {"/FVGA /FSB", 0x220, 7},
  };
  ShowDrive drive;
  drive.SetExitCode(0, 211);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    pc::MachineOptions o;  // the card where the switches say
    if (c.port) o.sb_port = c.port, o.sb_irq = uint8_t(c.irq);
    ShowRun run = drive.Run(c.args, o);
    EXPECT_EQ(run.code, 0);
    auto calls = run.VoiceCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].fn, 1);
    EXPECT_EQ(calls[0].ax, c.port);
    EXPECT_EQ(calls[1].fn, 2);
    EXPECT_EQ(calls[1].ax, c.irq);
    // Port 0 fails the initialisation (2); /NOSB goes on all the same.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[2].result, c.port ? 0 : 2);
    EXPECT_EQ(run.Execs(), std::vector<std::string>{"!kv.{0}"});
  }
}

TEST(Switches, UnknownParametersEndTheLoader) {
  struct Case {
    std::string args;
    std::string rows;  // rows 1 to 4
  } cases[] = {
      {"/nosb", "Unknown Parameter: /nosb\n" + std::string(kClosingLine) + "\n\n\n"},
      {"/B2400 /b240", "Unknown Parameter: /B2400\nUnknown Parameter: /b240\n" +
                           std::string(kClosingLine) + "\n\n"},
      {"/FSB NOSB /I4", "Unknown Parameter: NOSB\nUnknown Parameter: /I4\n" +
                            std::string(kClosingLine) + "\n\n"},
      {"/L/L", "Unknown Parameter: /L/L\n" + std::string(kClosingLine) + "\n\n\n"},
  };
  ShowDrive drive;
  drive.Remove(PartFile(3));  // nothing after the switches is reached
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ShowRun run = drive.Run(c.args);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.Rows(1, 4), c.rows);
    EXPECT_TRUE(run.VoiceCalls().empty());
    EXPECT_TRUE(run.MachineAsBefore());
  }
}

TEST(Switches, HelpEndsTheLoopAtOnce) {
  ShowDrive drive;
  drive.Remove(PartFile(3));
  for (const std::string args : {"/?", "/? /nosb", "/NOSB /?", "/x /? /y"}) {
    SCOPED_TRACE(args);
    ShowRun run = drive.Run(args, {}, "5:Space+");
    EXPECT_EQ(run.code, 0);
    EXPECT_FALSE(run.stopped);
    EXPECT_EQ(run.Row(4), std::string(32, ' ') + "HELP SCREEN:");
    EXPECT_EQ(run.out.find("Unknown"), std::string::npos);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(run.Row(r).find("Unknown"), std::string::npos);
  }
}

// Through the runner: the loader's messages are on the text screen, which
// the runner prints at the end.
TEST(Switches, RunnerPrintsTheTextScreen) {
  ShowDrive drive;
  std::string cmd = std::string("'") + KV_RUNNER + "' --headless --drive '" + drive.dir().string() +
                    "' /nosb /FVGA /x";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = ::pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(out, "Unknown Parameter: /nosb\nUnknown Parameter: /x\n" + std::string(kClosingLine) +
                     "\n");
}

}  // namespace
}  // namespace loadertest
