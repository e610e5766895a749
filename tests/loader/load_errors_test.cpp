// A part file that cannot be run at its turn, too little memory for the
// final part, and critical errors while a part file loads.
#include <gtest/gtest.h>

#include <string>

#include "tests/loader/show_drive.h"

namespace loadertest {
namespace {

std::string LoadError(int digit, int error) {
  return "\n\nSorry Dude!\n"
         "there was an error loading the intro-file: !KV.{" + std::to_string(digit) + "}\n"
         "DOS ERROR NUMBER: " + std::to_string(error) + "\n"
         "There might be an error on your loading device! For a complete version please\n"
         "get in touch with ZELKO! (Address available by /? in the loader!)\n";
}

const std::string kNoMemory =
    "\n\nSorry Dude!\n"
    "there doesn't seem to be enough memory free to run\n"
    "KALVORNDIUM! This error will probably have occured in the last\n"
    "part.. You will need about 560KB free memory before running the\n"
    "demonstration! Please remove all resident drivers or any memory\n"
    "consuming programs like Tabbit Shellman etc.\n";

std::vector<uint16_t> Functions(const ShowRun& run) {
  std::vector<uint16_t> fns;
  for (const VoiceCall& c : run.VoiceCalls()) fns.push_back(c.fn);
  return fns;
}

void ExpectReported(const ShowRun& run, const std::string& rows) {
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.Rows(1, 25), rows + std::string(size_t(25 - std::count(rows.begin(), rows.end(), '\n')), '\n'));
  auto fns = Functions(run);
  ASSERT_GE(fns.size(), 2u);
  EXPECT_EQ(fns[fns.size() - 2], 4);  // the driver closed
  EXPECT_EQ(fns.back(), 9);
  EXPECT_TRUE(run.MachineAsBefore());
}

// The file was there at start-up and is gone when its turn comes.
TEST(LoadError, PartFileMissingAtItsTurn) {
  struct Case {
    int digit;
    int removed_during;  // while the n-th part runs
    size_t runs;
  } cases[] = {{2, 1, 1}, {4, 2, 2}, {3, 3, 3}, {0, 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(PartFile(c.digit));
    ShowDrive drive;
    ChildWatcher watcher;
    watcher.on_child = [&](int n) {
      if (n == c.removed_during) drive.Remove(PartFile(c.digit));
    };
    ShowRun run = drive.Run("", {}, {}, &watcher);
    EXPECT_EQ(run.Execs().size(), c.runs);
    ExpectReported(run, LoadError(c.digit, 2));
  }
}

// The loader, its data and stack leave about 540 KB of 640: enough for the
// final part (about 500 KB), not with 560 KB of memory.
TEST(LoadError, TooLittleMemoryForTheFinalPart) {
  ShowDrive drive;
  pc::MachineOptions o;
  o.memory_kb = 560;
  ShowRun run = drive.Run("", o);
  EXPECT_EQ(run.Execs(), (std::vector<std::string>{"!kv.{0}", "!kv.{2}", "!kv.{4}"}));
  ExpectReported(run, kNoMemory);
  o.memory_kb = 640;
  EXPECT_EQ(drive.Run("", o).Execs().size(), 5u);
}

// The first frame shown after the first Exec of a part file.
uint64_t FirstExecFrame(const ShowRun& run) {
  bool exec = false;
  for (const TraceEvent& e : run.trace) {
    if (e.kind == TraceEvent::Exec && e.file != "!KV.EXE") exec = true;
    if (exec && e.kind == TraceEvent::Frame) return e.frame;
  }
  return 0;
}

// A drive not ready: 251 retraces with the screen unchanged, then a retry.
TEST(CriticalError, RetriedAfter251Frames) {
  ShowDrive drive;
  drive.SetExitCode(0, 211);
  uint64_t plain = FirstExecFrame(drive.Run(""));
  pc::MachineOptions o;
  o.fault_drive_not_ready = 1;
  ShowRun run = drive.Run("", o);
  EXPECT_EQ(FirstExecFrame(run), plain + 251);
  EXPECT_EQ(run.Execs(), std::vector<std::string>{"!kv.{0}"});
  uint32_t screen = 0;
  int frames = 0;
  for (const TraceEvent& e : run.trace) {
    if (e.kind == TraceEvent::Exec && e.file != "!KV.EXE") break;
    if (e.kind != TraceEvent::Frame || e.frame < plain) continue;
    if (!frames++) screen = e.screen;
    EXPECT_EQ(e.screen, screen) << "frame " << e.frame;
  }
  EXPECT_EQ(frames, 251);
  EXPECT_TRUE(run.MachineAsBefore());
}

// Ten retries in a row; the eleventh critical error fails the Exec.
TEST(CriticalError, GivesUpAfterTenRetries) {
  ShowDrive drive;
  drive.SetExitCode(0, 211);
  uint64_t plain = FirstExecFrame(drive.Run(""));
  pc::MachineOptions o;
  o.fault_drive_not_ready = 10;
  ShowRun ten = drive.Run("", o);
  EXPECT_EQ(FirstExecFrame(ten), plain + 2510);
  EXPECT_EQ(ten.Execs(), std::vector<std::string>{"!kv.{0}"});
  o.fault_drive_not_ready = 11;
  ShowRun eleven = drive.Run("", o);
  EXPECT_TRUE(eleven.Execs().empty());
  ExpectReported(eleven, LoadError(0, 83));
}

}  // namespace
}  // namespace loadertest
