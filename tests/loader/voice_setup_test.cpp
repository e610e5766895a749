// The voice driver: the built-in image or CT-VOICE.DRV under /L, the set-up
// calls and their order, the four failure texts, /FSB, and the driver shut
// down on the ways out after the set-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/api/voice_driver_image.h"
#include "tests/loader/show_drive.h"

namespace loadertest {
namespace {

constexpr const char* kOpenFailed =
    "There was an error loading the CT-VOICE.DRV. Please place file in current path.";
constexpr const char* kTooLarge =
    "There was an error loading the CT-VOICE.DRV (File mustn't be larger than 3KB!)";

// A driver file: the built-in header, then `size` - 16 bytes of `fill`.
std::vector<uint8_t> DriverFile(size_t size, uint8_t fill = 0) {
  std::vector<uint8_t> f(size, fill);
  for (size_t i = 0; i < pc::kDriverHeaderSize && i < size; ++i) f[i] = pc::kDriverHeader[i];
  return f;
}

std::vector<uint16_t> Functions(const ShowRun& run) {
  std::vector<uint16_t> fns;
  for (const VoiceCall& c : run.VoiceCalls()) fns.push_back(c.fn);
  return fns;
}

TEST(VoiceDriver, InitialisationFailures) {
  struct Case {
    std::string args;
    pc::MachineOptions o;
    std::vector<uint8_t> driver_file;  // under /L
    uint16_t result;
    std::string text;
  };
  pc::MachineOptions no_card, other_port, other_irq;
  no_card.sound_card = false;
  other_port.sb_port = 0x240;
  other_irq.sb_irq = 5;
  std::vector<uint8_t> foreign(400, 0x90);
  Case cases[] = {
      {"", no_card, {}, 1, "VOICE CARD FAILS"},
      {"", other_port, {}, 2, "I/O READ/WRITE FAILS"},
      {"", other_irq, {}, 3, "INTERRUPT FOR DMA FAILS"},
      {"/L", {}, foreign, 0xFFFF, "UNKNOWN ERROR TYPE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ShowDrive drive;
    if (!c.driver_file.empty()) drive.Write("CT-VOICE.DRV", c.driver_file);
    ShowRun run = drive.Run(c.args, c.o);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.Rows(1, 4), "\nThe Soundblaster Card failed it's initialization: " + c.text +
                                  "\nGet help with /? or use the /NOSB option\n\n");
    auto calls = run.VoiceCalls();
    ASSERT_EQ(Functions(run), (std::vector<uint16_t>{1, 2, 3}));  // no status, no close
    EXPECT_EQ(calls[2].result, c.result);
    EXPECT_TRUE(run.Execs().empty());
    EXPECT_TRUE(run.MachineAsBefore());

    // /FSB passes over the failure in silence and the show runs.
    drive.SetExitCode(0, 211);
    ShowRun forced = drive.Run(c.args + (c.args.empty() ? "" : " ") + "/FSB", c.o);
    EXPECT_EQ(forced.Row(1), "");
    EXPECT_EQ(forced.Execs(), std::vector<std::string>{"!kv.{0}"});
    EXPECT_EQ(Functions(forced), (std::vector<uint16_t>{1, 2, 3, 5, 4, 9}));
  }
}

// Set-up, the two looped voices, and the close at the end of the show.
TEST(VoiceDriver, CallsOfAWholeShow) {
  ShowDrive drive;
  ShowRun run = drive.Run("");
  auto calls = run.VoiceCalls();
  ASSERT_EQ(Functions(run), (std::vector<uint16_t>{1, 2, 3, 5, 6, 12, 6, 12, 4, 9}));
  EXPECT_EQ(calls[2].result, 0);
  // TitleLoop right behind StripLoop in one segment; both loops start.
  EXPECT_EQ(calls[4].di, 0x2E02);
  EXPECT_EQ(calls[6].di, 0x0000);
  EXPECT_EQ(calls[4].es, calls[6].es);
  EXPECT_EQ(calls[8].ax, 0);  // speaker off
  EXPECT_EQ(run.trace.back().kind, TraceEvent::Exit);
}

TEST(DriverFile, OpenAndSize) {
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;  // empty: no file
    bool read_only;
    const char* message;  // null: loaded
  } cases[] = {
      {"none", {}, false, kOpenFailed},
      {"read-only", DriverFile(100), true, kOpenFailed},
      {"3,072 bytes", DriverFile(3072), false, nullptr},
      {"100 bytes", DriverFile(100, 0x5A), false, nullptr},
      {"3,073 bytes", DriverFile(3073), false, kTooLarge},
      {"65,600 bytes", DriverFile(65600), false, kTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowDrive drive;
    drive.Remove(PartFile(4));  // the driver file comes before the part files
    if (!c.bytes.empty()) drive.Write("CT-VOICE.DRV", c.bytes);
    if (c.read_only) drive.ReadOnly("CT-VOICE.DRV");
    ShowRun run = drive.Run("/L");
    EXPECT_EQ(run.code, 0);
    if (c.message) {
      EXPECT_EQ(run.Rows(1, 3), "\n" + std::string(c.message) + "\n\n");
    } else {
      EXPECT_EQ(run.Row(1), "Incomplete Demo! - Use /? for help");
    }
    EXPECT_TRUE(run.VoiceCalls().empty());
    EXPECT_TRUE(run.MachineAsBefore());
  }
}

// A shorter file replaces the first bytes of the built-in image only; the
// driver still answers to it.
TEST(DriverFile, ReplacesTheStartOfTheImage) {
  ShowDrive drive;
  drive.SetExitCode(0, 211);
  drive.Write("CT-VOICE.DRV", DriverFile(100, 0x5A));
  ChildWatcher watcher;
  std::vector<uint8_t> area;
  watcher.on_child = [&](int) {
    pc::Machine& m = *watcher.machine();
    uint32_t seg = uint32_t(m.Peek(0xAFFF0) << 8 | m.Peek(0xAFFF1));
    uint32_t off = uint32_t(m.Peek(0xAFFF2) << 8 | m.Peek(0xAFFF3));
    for (uint32_t i = 0; i < 3072; ++i) area.push_back(m.Peek((seg << 4) + off + i));
  };
  ShowRun run = drive.Run("/L", {}, {}, &watcher);
  std::vector<uint8_t> want = DriverFile(100, 0x5A);
  want.resize(3072, 0);
  EXPECT_EQ(area, want);
  auto calls = run.VoiceCalls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[2].result, 0);
  EXPECT_EQ(run.Execs(), std::vector<std::string>{"!kv.{0}"});
}

}  // namespace
}  // namespace loadertest
