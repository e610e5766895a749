// The final part inside the show: the loader runs it after the logo
// preparer at the default 640 KB, and gives its out-of-memory message at
// this part with 560 KB; its exit codes reach the loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/loader/show_drive.h"

namespace {

using loadertest::ShowDrive;
using loadertest::ShowRun;
using loadertest::TraceEvent;

// A drive with the report stand-ins and this part's own program file.
void UseFinalPart(ShowDrive& drive) {
  std::ifstream in(std::filesystem::path(KV_SHOW_DIR) / "!kv.{3}", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  drive.Write("!kv.{3}", bytes);
}

int ExitCodeOf(const ShowRun& run, const std::string& file) {
  for (const TraceEvent& e : run.trace)
    if (e.kind == TraceEvent::Exit && e.file == file) return e.code;
  return -1;
}

TEST(FinalPartInTheShow, LoadsAt640KbAndNotAt560) {
  ShowDrive drive;
  UseFinalPart(drive);
  const std::string space = "@!kv.{3}+900:Space+,@!kv.{3}+905:Space-";
  ShowRun full = drive.Run("", {}, space);
  EXPECT_EQ(full.Execs(), (std::vector<std::string>{"!kv.{0}", "!kv.{2}", "!kv.{4}", "!kv.{3}", "!kv.{0}"}));
  EXPECT_EQ(ExitCodeOf(full, "!kv.{3}"), 77);

  pc::MachineOptions small;
  small.memory_kb = 560;
  ShowRun run = drive.Run("", small, space);
  EXPECT_EQ(run.Execs(), (std::vector<std::string>{"!kv.{0}", "!kv.{2}", "!kv.{4}"}));
  EXPECT_EQ(run.Rows(3, 4),
            "Sorry Dude!\n"
            "there doesn't seem to be enough memory free to run\n");
}

TEST(FinalPartInTheShow, DelEndsTheShowAfterThisPart) {
  ShowDrive drive;
  UseFinalPart(drive);
  ShowRun run = drive.Run("", {}, "@!kv.{3}+900:Del+,@!kv.{3}+902:Del-");
  EXPECT_EQ(run.Execs(), (std::vector<std::string>{"!kv.{0}", "!kv.{2}", "!kv.{4}", "!kv.{3}"}));
  EXPECT_EQ(ExitCodeOf(run, "!kv.{3}"), 211);
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(run.MachineAsBefore());
}

}  // namespace
