// The show: five steps in their order, the stop on 211 from a part or a
// release of Del at each test point, and every way out leaving the machine
// as the loader found it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/loader/show_drive.h"

namespace loadertest {
namespace {

using Files = std::vector<std::string>;
const Files kWholeShow = {"!kv.{0}", "!kv.{2}", "!kv.{4}", "!kv.{3}", "!kv.{0}"};

std::vector<uint16_t> Functions(const ShowRun& run) {
  std::vector<uint16_t> fns;
  for (const VoiceCall& c : run.VoiceCalls()) fns.push_back(c.fn);
  return fns;
}

// The driver is closed last: speaker off, then terminated.
void ExpectClosedDriver(const ShowRun& run) {
  auto fns = Functions(run);
  ASSERT_GE(fns.size(), 2u);
  EXPECT_EQ(fns[fns.size() - 2], 4);
  EXPECT_EQ(fns.back(), 9);
}

TEST(ShowSequence, WholeShow) {
  ShowDrive drive;
  ShowRun run = drive.Run("");
  EXPECT_EQ(run.code, 0);
  EXPECT_FALSE(run.stopped);
  EXPECT_EQ(run.Execs(), kWholeShow);
  ExpectClosedDriver(run);
  EXPECT_TRUE(run.MachineAsBefore());
}

// Only 211 stops the show; 77 and 0 (and any other code) go on.
TEST(ShowSequence, ExitCodesOfTheParts) {
  struct Case {
    int digit, code;
    Files execs;
  } cases[] = {
      {0, 211, {"!kv.{0}"}},
      {2, 211, {"!kv.{0}", "!kv.{2}"}},
      {4, 211, {"!kv.{0}", "!kv.{2}", "!kv.{4}"}},
      {3, 211, {"!kv.{0}", "!kv.{2}", "!kv.{4}", "!kv.{3}"}},
      {0, 77, kWholeShow},
      {2, 0, kWholeShow},
      {4, 0, kWholeShow},
      {3, 0, kWholeShow},
      {2, 210, kWholeShow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PartFile(c.digit) + " returns " + std::to_string(c.code));
    ShowDrive drive;
    drive.SetExitCode(c.digit, c.code);
    ShowRun run = drive.Run("");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.Execs(), c.execs);
    ExpectClosedDriver(run);
    EXPECT_TRUE(run.MachineAsBefore());
  }
}

// A release of Del seen by the test before an Exec ends the show there; a
// looped voice started before the test plays until the driver is closed.
TEST(ShowSequence, DelReleasedAtEachTestPoint) {
  struct Case {
    std::string keys;
    Files execs;
    std::vector<uint16_t> functions;  // the driver calls after the set-up (1, 2, 3, 5)
    bool during_fade = false;
  } cases[] = {
      {"@!kv.{0}+1:Del-", {"!kv.{0}"}, {6, 4, 9}},
      {"@!kv.{0}+30:Del-", {"!kv.{0}"}, {6, 4, 9}, true},
      {"@!kv.{2}+1:Del-", {"!kv.{0}", "!kv.{2}"}, {6, 12, 6, 4, 9}},
      {"@!kv.{4}+1:Del-", {"!kv.{0}", "!kv.{2}", "!kv.{4}"}, {6, 12, 6, 4, 9}},
      {"@!kv.{3}+1:Del-", {"!kv.{0}", "!kv.{2}", "!kv.{4}", "!kv.{3}"}, {6, 12, 6, 12, 4, 9}},
      {"@!kv.{0}+1:Del+", kWholeShow, {6, 12, 6, 12, 4, 9}},  // a press is not a release
  };
  ShowDrive drive;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ShowRun run = drive.Run("", {}, c.keys);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.Execs(), c.execs);
    auto fns = Functions(run);
    ASSERT_GE(fns.size(), 4u);
    EXPECT_EQ(std::vector<uint16_t>(fns.begin() + 4, fns.end()), c.functions);
    EXPECT_TRUE(run.MachineAsBefore());
    if (c.during_fade) {  // the release came after the part ended, before TitleLoop started
      size_t exit = 0, key = 0, voice = 0;
      for (size_t i = 0; i < run.trace.size(); ++i) {
        const TraceEvent& e = run.trace[i];
        if (e.kind == TraceEvent::Exit && e.file == "!kv.{0}") exit = i;
        if (e.kind == TraceEvent::Key && !key) key = i;
        if (e.kind == TraceEvent::Voice && e.voice.fn == 6) voice = i;
      }
      EXPECT_LT(exit, key);
      EXPECT_LT(key, voice);
    }
  }
}

}  // namespace
}  // namespace loadertest
