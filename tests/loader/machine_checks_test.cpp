// The start-up checks: the driver file, the part files, the processor and
// the display, in that order, each ending the loader with its message
// before the keyboard mask, the driver or the video mode is touched.
#include <gtest/gtest.h>

#include <string>

#include "tests/loader/show_drive.h"

namespace loadertest {
namespace {

constexpr const char* kIncomplete = "Incomplete Demo! - Use /? for help";
constexpr const char* kNeeds286 =
    "Sorry to run KALVORENDIUM you will at least need a 80286 processor!";

const std::string kNoVga =
    "\n\n"
    "Sorry Dude!\n"
    "This 'KALVORENDIUM' is a demo programmed for VGA. There doesn't seem\n"
    "to be a VGA board present in your machine. If you're sure one is\n"
    "present then first try to reboot your machine and if this won't work\n"
    "use the force /FVGA option\n"
    "\n"
    "\n";

const std::string kNoAnalog =
    "\n\n"
    "Sorry Dude!\n"
    "This 'KALVORENDIUM' is a demo programmed for VGA analog. There seems\n"
    "to be a VGA board present, but it doesn't support the analog mode,\n"
    "which is required to run 'KALVRENDIUM'. Try to reboot your machine\n"
    "and if this won't do it then use the force /FVGA option\n"
    "\n"
    "\n";

// Nothing was changed: no driver call, no mask, no mode.
void ExpectUntouched(const ShowRun& run) {
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(run.VoiceCalls().empty());
  EXPECT_TRUE(run.Execs().empty());
  EXPECT_TRUE(run.MachineAsBefore());
}

TEST(PartFiles, EachMissingOrReadOnlyFileStopsTheLoader) {
  for (int d = 0; d < 5; ++d) {
    for (bool read_only : {false, true}) {
      SCOPED_TRACE(PartFile(d) + (read_only ? " read-only" : " missing"));
      ShowDrive drive;
      if (read_only)
        drive.ReadOnly(PartFile(d));
      else
        drive.Remove(PartFile(d));
      ShowRun run = drive.Run("");
      EXPECT_EQ(run.Rows(1, 2), std::string(kIncomplete) + "\n\n");
      ExpectUntouched(run);
    }
  }
}

// The part files are tested before the processor, the processor before the
// display; the driver file before all of them.
TEST(MachineChecks, Order) {
  ShowDrive drive;
  drive.Remove(PartFile(3));
  pc::MachineOptions old;
  old.cpu = pc::Cpu::k8086;
  old.display = pc::Display::kNone;
  EXPECT_EQ(drive.Run("", old).Row(1), kIncomplete);
  EXPECT_EQ(drive.Run("/L", old).Row(2).substr(0, 37), "There was an error loading the CT-VOI");

  ShowDrive complete;
  ShowRun run = complete.Run("", old);
  EXPECT_EQ(run.Rows(1, 2), std::string(kNeeds286) + "\n\n");
  ExpectUntouched(run);
}

TEST(Processor, OnlyAn80286OrLaterRuns) {
  ShowDrive drive;
  drive.SetExitCode(0, 211);
  for (pc::Cpu cpu : {pc::Cpu::k8086, pc::Cpu::k80186, pc::Cpu::k80286, pc::Cpu::k80386}) {
    pc::MachineOptions o;
    o.cpu = cpu;
    ShowRun run = drive.Run("", o);
    bool old = cpu == pc::Cpu::k8086 || cpu == pc::Cpu::k80186;
    SCOPED_TRACE(int(cpu));
    if (old) {
      EXPECT_EQ(run.Rows(1, 2), std::string(kNeeds286) + "\n\n");
      ExpectUntouched(run);
    } else {
      EXPECT_EQ(run.Execs(), std::vector<std::string>{"!kv.{0}"});
    }
  }
}

TEST(Display, MessageByDisplayCode) {
  struct Case {
    pc::Display display;
    const std::string* message;  // null: the show starts
  } cases[] = {
      {pc::Display::kNone, &kNoVga},     // no display combination function
      {pc::Display::kMda, &kNoAnalog},   // code 1
      {pc::Display::kEga, &kNoAnalog},   // code 4
      {pc::Display::kVgaMono, nullptr},  // code 7
      {pc::Display::kVga, nullptr},      // code 8
  };
  ShowDrive drive;
  drive.SetExitCode(0, 211);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.display));
    pc::MachineOptions o;
    o.display = c.display;
    ShowRun run = drive.Run("", o);
    if (c.message) {
      EXPECT_EQ(run.Rows(1, 9), *c.message);
      ExpectUntouched(run);
    } else {
      EXPECT_EQ(run.Execs(), std::vector<std::string>{"!kv.{0}"});
    }
    // /FVGA: no display test at all.
    EXPECT_EQ(drive.Run("/FVGA", o).Execs(), std::vector<std::string>{"!kv.{0}"});
  }
}

}  // namespace
}  // namespace loadertest
