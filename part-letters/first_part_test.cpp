// The whole part as the show runs it (the loader, a hand-over program in
// the intro program's place, the part): the start from the DOS prompt, the
// Space ending frame by frame, Del at every place it is read, a Space held
// from the start, and the play list over more than one pass.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/exit_codes.h"
#include "kv_data_part_letters.h"
#include "part-letters/letters.h"
#include "part-letters/part_run_test_support.h"
#include "pc/core/exit_events.h"
#include "pc/core/machine.h"
#include "pc/core/trace.h"

namespace letters {
namespace {

using letterstest::PartFrame;
using letterstest::PartRun;
using letterstest::RunPart;
using letterstest::StartOfRow;

constexpr uint16_t kVoiceOutput = 6, kVoiceStop = 8, kVoiceBreak = 12;

std::string Keys(const std::vector<std::pair<int, std::string>>& events) {
  std::string s;
  for (auto& [frame, key] : events) s += (s.empty() ? "" : ",") + std::string("@!kv.{1}+") + std::to_string(frame) + ":" + key;
  return s;
}

// The DAC while the picture drops: PicturePalette entries 0-128, the letter
// colours at 160-175, black elsewhere.
std::array<uint8_t, 768> DropDac() {
  std::array<uint8_t, 768> dac{};
  for (int i = 0; i < 129 * 3; ++i) dac[size_t(i)] = kPicturePalette[i] & 63;
  for (int i = 0; i < 48; ++i) dac[size_t(160 * 3 + i)] = kLetterPalette[i];
  return dac;
}

// The DAC after each of the flash's 97 steps.
std::vector<uint32_t> FlashDacs() {
  std::vector<uint32_t> crcs;
  std::array<uint8_t, 768> dac = DropDac();
  for (int c = 0; c < 64; ++c) {
    for (int i = 128 * 3; i < 160 * 3; ++i) dac[size_t(i)] = uint8_t(c);
    crcs.push_back(pc::Crc32(dac.data(), dac.size()));
  }
  for (int top = 160; top >= 128; --top) {
    for (int i = 0; i < 96; ++i) dac[size_t(128 * 3 + i)] = kPicturePalette[top * 3 + i] & 63;
    crcs.push_back(pc::Crc32(dac.data(), dac.size()));
  }
  return crcs;
}

// Where things happened in a run, by part frame index.
struct Timeline {
  size_t drop_first = 0;   // shows DropTable entry 1
  size_t flash_first = 0;  // shows the flash's first step
  size_t loop_first = 0;   // the frame loop's first flipped page
  bool drop_ok = false, flash_ok = false;
};

Timeline Read(const PartRun& run) {
  Timeline t;
  BuildDropTable();
  const auto& f = run.frames;
  for (size_t i = 1; i < f.size() && !t.drop_first; ++i) {
    if (f[i].start == StartOfRow(198) && f[i - 1].start == StartOfRow(BlackRow)) t.drop_first = i;
  }
  // Entry 913 is replaced by row 0 in the retrace it is set in; both are
  // the rest position's neighbours (entry 912 is 1 as well).
  t.drop_ok = t.drop_first && t.drop_first + DropFrames < f.size();
  for (int e = 1; t.drop_ok && e < DropFrames; ++e) {
    t.drop_ok = f[t.drop_first + size_t(e) - 1].start == StartOfRow(DropTable[e]);
  }
  t.drop_ok = t.drop_ok && f[t.drop_first + DropFrames - 1].start == StartOfRow(Page0Row);
  std::vector<uint32_t> flash = FlashDacs();
  for (size_t i = t.drop_first; i < f.size() && !t.flash_first; ++i) {
    if (f[i].dac == flash[0]) t.flash_first = i;
  }
  t.flash_ok = t.flash_first && t.flash_first + flash.size() <= f.size();
  for (size_t s = 0; t.flash_ok && s < flash.size(); ++s) t.flash_ok = f[t.flash_first + s].dac == flash[s];
  for (size_t i = t.flash_first + flash.size(); i < f.size() && !t.loop_first; ++i) {
    if (f[i].start == StartOfRow(Page1Row)) t.loop_first = i;
  }
  return t;
}

std::vector<letterstest::VoiceCall> Calls(const PartRun& run, uint16_t fn) {
  std::vector<letterstest::VoiceCall> out;
  for (const auto& c : run.voice) {
    if (c.fn == fn) out.push_back(c);
  }
  return out;
}

TEST(FirstPart, StartedFromTheDosPromptRefusesToRun) {
  pc::MachineOptions o;
  o.drive = KV_SHOW_DIR;
  pc::Machine m(o);
  pc::StringConsole console;
  m.SetConsoleOutput(&console);
  int code = m.Run("!kv.{1}", "");
  std::string out = console.text;
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.find("Sorry Dude!\r\nthis file must be loaded by the original loader: !KV.EXE\r\n"), std::string::npos);
  EXPECT_NE(out.find("altough you used the loader then\r\n"), std::string::npos);
  EXPECT_TRUE(m.TextMode());
}

TEST(FirstPart, SpaceEndingFrameByFrame) {
  constexpr int kSpace = 1300;
  PartRun run = RunPart(Keys({{kSpace, "Space+"}, {kSpace + 4, "Space-"}}));
  ASSERT_TRUE(run.ran);
  EXPECT_EQ(run.part_exit, PartDoneExitCode);
  const auto& f = run.frames;
  Timeline t = Read(run);

  // Three frames or more of black rows, then the 913 frames of the drop.
  ASSERT_GE(t.drop_first, 3u);
  for (size_t i = t.drop_first - 3; i < t.drop_first; ++i) EXPECT_EQ(f[i].start, StartOfRow(BlackRow));
  EXPECT_TRUE(t.drop_ok);
  // The flash: 97 steps, one a frame, ending on the blue ramp itself.
  EXPECT_TRUE(t.flash_ok);
  EXPECT_LE(t.flash_first, t.drop_first + DropFrames);

  // The frame loop flips the page in every frame, and once the letters are
  // on screen every frame shows a new picture.
  ASSERT_GT(t.loop_first, t.flash_first + 96);
  size_t scroll_out = 0;
  for (size_t i = t.loop_first; i < f.size() && !scroll_out; ++i) {
    if (f[i].start == StartOfRow(Page1Row - 1)) scroll_out = i;
  }
  ASSERT_GT(scroll_out, t.loop_first + 200);
  for (size_t i = t.loop_first; i + 1 < scroll_out; ++i) {
    EXPECT_EQ(f[i].start, (i - t.loop_first) % 2 ? StartOfRow(Page0Row) : StartOfRow(Page1Row)) << i;
    if (i > t.loop_first + 80) {
      EXPECT_NE(f[i].screen, f[i - 1].screen) << i;
    }
  }
  // The scroll-out: 201 frames from row 400 down to the black row 200.
  for (int k = 1; k <= 200; ++k) EXPECT_EQ(f[scroll_out + size_t(k) - 1].start, StartOfRow(Page1Row - k)) << k;
  EXPECT_EQ(f[scroll_out + 199].screen, f[t.drop_first - 1].screen);  // black

  // The voice: one break of the intro loop, then the play list from entry 1
  // in the first frame of the loop; the fade's block is the last one started.
  auto breaks = Calls(run, kVoiceBreak);
  auto outputs = Calls(run, kVoiceOutput);
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_EQ(breaks[0].ax, 1);
  ASSERT_GE(outputs.size(), 4u);
  EXPECT_GE(outputs[0].after_frames, t.flash_first + 96);
  EXPECT_LE(outputs[0].after_frames, t.loop_first + 1);
  // Frames are recorded once drawn whole: the block starts while the last
  // scroll-out frame (scroll_out + 199) is on its way to the screen or later.
  EXPECT_GE(outputs.back().after_frames, scroll_out + 199);
  EXPECT_TRUE(Calls(run, kVoiceStop).empty());
}

TEST(FirstPart, DelReleasedAtEachPlaceItIsRead) {
  struct Case {
    const char* place;
    std::vector<std::pair<int, std::string>> keys;
    int release;         // the part frame of the release
    bool after_flash;    // the quit waits for the flash to end
  } cases[] = {
      {"drop-in", {{100, "Del+"}, {103, "Del-"}}, 103, false},
      {"colour flash", {{960, "Del+"}, {963, "Del-"}}, 963, true},
      {"frame loop", {{1150, "Del+"}, {1153, "Del-"}}, 1153, false},
      {"scroll-out", {{1150, "Space+"}, {1154, "Space-"}, {1250, "Del+"}, {1253, "Del-"}}, 1253, false},
      {"music fade", {{1150, "Space+"}, {1154, "Space-"}, {1362, "Del+"}, {1365, "Del-"}}, 1365, false},
  };
  for (const Case& c : cases) {
    PartRun run = RunPart(Keys(c.keys));
    ASSERT_TRUE(run.ran) << c.place;
    EXPECT_EQ(run.part_exit, QuitExitCode) << c.place;
    Timeline t = Read(run);
    size_t end = run.frames.size();
    if (c.after_flash) {
      EXPECT_TRUE(t.flash_ok) << c.place;
      EXPECT_GE(end, t.flash_first + 97) << c.place;
      EXPECT_LE(end, t.flash_first + 100) << c.place;
    } else {
      EXPECT_LE(end, size_t(c.release) + 4) << c.place;
      EXPECT_GE(end, size_t(c.release) - 1) << c.place;
    }
    // The quit step stops the voice.
    ASSERT_FALSE(run.voice.empty()) << c.place;
    EXPECT_EQ(run.voice.back().fn, kVoiceStop) << c.place;
  }
}

TEST(FirstPart, DelPressedWithoutReleaseDoesNothing) {
  PartRun run = RunPart(Keys({{1100, "Del+"}, {1200, "Space+"}, {1204, "Space-"}}));
  EXPECT_EQ(run.part_exit, PartDoneExitCode);
  EXPECT_GT(run.frames.size(), 1400u);  // the scroll-out and the fade ran
}

TEST(FirstPart, SpaceHeldFromTheStartEndsAfterTheFirstPass) {
  PartRun run = RunPart(Keys({{500, "Space+"}}));
  EXPECT_EQ(run.part_exit, PartDoneExitCode);
  Timeline t = Read(run);
  ASSERT_TRUE(t.flash_ok);
  ASSERT_GT(t.loop_first, 0u);
  // One pass shows page 1; the scroll-out then starts from row 400.
  EXPECT_EQ(run.frames[t.loop_first + 1].start, StartOfRow(Page1Row));
  EXPECT_EQ(run.frames[t.loop_first + 2].start, StartOfRow(Page1Row - 1));
}

TEST(FirstPart, PlayListRepeatsFromEntryOneAfterEntry44) {
  PartRun run = RunPart(Keys({{8300, "Space+"}, {8304, "Space-"}}));
  EXPECT_EQ(run.part_exit, PartDoneExitCode);
  auto outputs = Calls(run, kVoiceOutput);
  ASSERT_GE(outputs.size(), size_t(LastPlayEntry) + 3);
  std::map<int, uint16_t> segment_of_block;
  for (size_t k = 0; k < outputs.size(); ++k) {
    int block = PlayOrder[k % LastPlayEntry];
    auto [it, fresh] = segment_of_block.emplace(block, outputs[k].es);
    EXPECT_EQ(outputs[k].es, it->second) << "call " << k << " plays entry " << k % LastPlayEntry + 1;
    EXPECT_EQ(outputs[k].di, 0) << k;
  }
  EXPECT_EQ(segment_of_block.size(), size_t(MusicBlockCount));
}

}  // namespace
}  // namespace letters
