// The final part as a whole, on a machine left as the loader and the logo
// preparer leave it: the ways out and their exit codes, the start-up, the
// opening's 591 frames, one pass of the frame loop per retrace, the music,
// the ending's fade and a long run before Space.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "kit/exit_codes.h"
#include "kit/keyboard.h"
#include "kit/mailbox.h"
#include "kit/vga_registers.h"
#include "kit/voice_playback.h"
#include "kv_data_part_final.h"
#include "part-final/final_part.h"
#include "part-final/final_test_support.h"
#include "pc/rt/dos.h"

namespace final_part {
namespace {

using Keys = std::map<uint64_t, std::vector<uint8_t>>;

constexpr uint8_t DelPress = 0x53, SpaceRelease = 0xB9;

finaltest::Run RunPart(Keys keys, bool record = true) {
  return finaltest::RunOnMachine([](pc::Machine&) {
    finaltest::SetUpCaller();
    RunFinalPart();
  }, std::move(keys), record);
}

bool ChainedAgain(pc::Machine& m) { return m.vga().Sequencer(0x04) == 0x0E; }

struct WayOut {
  const char* name;
  Keys keys;
  int code;
  bool restored;
};

TEST(FinalPart, ExitCodesOnEveryWayOut) {
  const WayOut ways[] = {
      {"Space in the loop", {{1000, {SpacePressCode}}, {1005, {SpaceRelease}}}, PartDoneExitCode, true},
      {"Space held from the opening into the loop", {{300, {SpacePressCode}}, {900, {SpaceRelease}}},
       PartDoneExitCode, true},
      {"Del in the wait for silence", {{50, {DelPress}}, {52, {DelReleaseCode}}}, QuitExitCode, false},
      {"Del in the opening", {{300, {DelPress}}, {302, {DelReleaseCode}}}, QuitExitCode, false},
      {"Del in the loop", {{1000, {DelPress}}, {1002, {DelReleaseCode}}}, QuitExitCode, false},
      {"Del in the ending",
       {{1000, {SpacePressCode}}, {1005, {SpaceRelease}}, {1010, {DelPress}}, {1012, {DelReleaseCode}}},
       QuitExitCode, false},
  };
  for (const WayOut& w : ways) {
    bool restored = false;
    std::vector<uint8_t> split;
    std::array<uint8_t, 768> dac{};
    uint64_t start = 0, end = 0;
    finaltest::Run run = finaltest::RunOnMachine([&](pc::Machine& m) {
      finaltest::SetUpCaller();
      start = finaltest::PartStartFrame();
      try {
        RunFinalPart();
      } catch (...) {
        restored = ChainedAgain(m);
        for (uint32_t a = 0; a < 12960; ++a) split.push_back(m.vga().Plane(int(a % 4), uint16_t(a)));
        dac = m.vga().Dac();
        end = m.Frame();
        throw;
      }
    }, w.keys);
    EXPECT_EQ(run.code, w.code) << w.name;
    EXPECT_EQ(restored, w.restored) << w.name;
    if (std::string(w.name) == "Del in the wait for silence") {
      // Before the opening: the screen black (only the letters' colours
      // loaded), the split area cleared.
      EXPECT_TRUE(std::all_of(dac.begin(), dac.begin() + LetterPaletteOffset, [](uint8_t v) { return v == 0; }));
      EXPECT_TRUE(std::all_of(split.begin(), split.end(), [](uint8_t v) { return v == 0; }));
      EXPECT_LT(end - start, 130u);
    }
    if (std::string(w.name) == "Del in the opening" || std::string(w.name) == "Del in the loop") {
      EXPECT_LE(end - start, w.keys.rbegin()->first + 2) << w.name;
    }
    if (std::string(w.name) == "Space held from the opening into the loop") {
      EXPECT_GT(end - start, 102u + 591 + 51) << w.name;
    }
  }
}

TEST(FinalPart, RestoreMode13ClearsVideoMemoryButTheRunMarker) {
  finaltest::Run run = finaltest::RunOnMachine([](pc::Machine& m) {
    finaltest::SetUpCaller();
    try {
      RunFinalPart();
    } catch (...) {
      for (int p = 0; p < 4; ++p) {
        for (uint32_t a = 0; a < 0xFFFF; ++a) ASSERT_EQ(m.vga().Plane(p, uint16_t(a)), 0) << p << ":" << a;
        EXPECT_EQ(m.vga().Plane(p, 0xFFFF), NormalRunMarker);
      }
      throw;
    }
  }, {{1000, {SpacePressCode}}, {1005, {SpaceRelease}}}, false);
  EXPECT_EQ(run.code, PartDoneExitCode);
}

TEST(FinalPart, NotStartedByTheLoader) {
  // From the DOS prompt (text mode) and in mode 13h with a wrong marker.
  for (bool mode13 : {false, true}) {
    uint8_t read_map = 0;
    finaltest::Run run = finaltest::RunOnMachine([&](pc::Machine& m) {
      if (mode13) {
        dos::Regs r;
        r.ax = 0x0013;
        dos::intr(0x10, r);
        WriteGraphicsController(0x04, 0x00);
      }
      try {
        RunFinalPart();
      } catch (...) {
        read_map = m.vga().GraphicsController(0x04);
        throw;
      }
    });
    EXPECT_EQ(run.code, PlainExitCode);
    EXPECT_TRUE(run.calls.empty());
    if (mode13) {
      EXPECT_EQ(read_map & 3, 0);
    }
    if (mode13) {
      EXPECT_EQ(read_map, 0x04);
    }
  }
}

// Start-up: the strip fades over 102 retraces, the loop breaks once, the
// opening waits for the silence and its first frame starts entry 1.
TEST(FinalPart, StartUpAndTheOpeningsFrames) {
  uint64_t opening_start = 0, opening_end = 0;
  finaltest::Run run = finaltest::RunOnMachine([&](pc::Machine& m) {
    finaltest::SetUpCaller();
    InitFinalPart();
    BuildLogoPath();
    CheckMailboxPlanar();
    StartFinalPart();
    // Split area cleared in every plane, entry 0's window set.
    for (int p = 0; p < 4; ++p)
      for (uint32_t a = 0; a < 12960; ++a) ASSERT_EQ(m.vga().Plane(p, uint16_t(a)), 0);
    EXPECT_EQ(m.vga().StartAddress(), LogoPath[0]);
    opening_start = m.Frame();
    PlayFinalOpening();
    opening_end = m.Frame();
    EXPECT_EQ(LogoIndex, 591 % 400);
    EXPECT_EQ(StillFrames, 250);
    EXPECT_EQ(FinalFadeLevel, 100);
    // The logo at its full colours, the letters' colours loaded.
    for (int i = 0; i < LogoPaletteBytes; ++i) ASSERT_EQ(m.vga().Dac()[i], kFinalPalette[i]) << i;
    for (int i = LetterPaletteOffset; i < PaletteBytes; ++i) ASSERT_EQ(m.vga().Dac()[i], kFinalPalette[i]);
    dos::Halt(0);
  }, {{400, {SpacePressCode}}, {405, {SpaceRelease}}});
  EXPECT_EQ(run.code, 0);
  // 591 passes, one a retrace, though the first passes draw nothing.
  EXPECT_EQ(opening_end - opening_start, 591u);

  ASSERT_GE(run.calls.size(), 2u);
  EXPECT_EQ(run.calls[0].fn, 12);
  EXPECT_EQ(run.calls[1].fn, 6);
  EXPECT_EQ(run.calls[1].es_di, FinalBlock(2));
  EXPECT_LE(run.calls[1].frame, opening_start + 1);
  // The fade: the caller's colours unchanged in the first step, lowered by
  // 2 every two retraces, black from step 33 on.
  const auto& f = run.frames;
  // The first step shows the caller's colours unchanged: find the second.
  size_t second = 0;
  while (second < f.size() && f[second].dac[1] != finaltest::StripPaletteByte(1) - 2) ++second;
  size_t first = second - 2;
  for (size_t step = 1; step <= 51; ++step) {
    for (size_t retrace = 0; retrace < 2; ++retrace) {
      const auto& dac = f[first + 2 * (step - 1) + retrace].dac;
      for (int i = 0; i < 768; ++i)
        ASSERT_EQ(dac[i], std::max(0, finaltest::StripPaletteByte(i) - 2 * int(step - 1))) << step;
    }
  }
}

// Map a start address back to its entries of the path.
std::vector<int> Entries(uint16_t start) {
  std::vector<int> out;
  for (int k = 0; k < LogoPathEntries; ++k)
    if (LogoPath[k] == start) out.push_back(k);
  return out;
}

// Each loop pass takes exactly one retrace: the window moves on by one
// entry every frame (the opening left LogoSpeed 1 and this text holds no
// '#'; a lost frame would show 2, a shared retrace 0), also while a run of
// blanks leaves every slot blank and a pass draws nothing.
TEST(FinalPart, OneLoopPassPerRetrace) {
  uint64_t loop_start = 0;
  finaltest::Run run = finaltest::RunOnMachine([&](pc::Machine& m) {
    finaltest::SetUpCaller();
    InitFinalPart();
    BuildLogoPath();
    finaltest::SetScrollText(" THE TURNING LETTERS SCROLL.                    ALL DAY! AND <ALL> NIGHT. *AND +ON");
    CheckMailboxPlanar();
    StartFinalPart();
    PlayFinalOpening();
    loop_start = m.Frame();
    finaltest::PressAt(loop_start + 2000, {SpacePressCode});
    RunFrameLoop();
    dos::Halt(0);
  });
  BuildLogoPath();
  int checked = 0;
  for (size_t i = 1; i < run.frames.size(); ++i) {
    if (run.frames[i].number <= loop_start + 1 || run.frames[i].number > loop_start + 1990) continue;
    std::vector<int> before = Entries(run.frames[i - 1].start), now = Entries(run.frames[i].start);
    bool one = false;
    for (int a : before)
      for (int b : now) one |= (a + 1) % 400 == b;
    ASSERT_TRUE(one) << "frame " << run.frames[i].number - loop_start;
    ++checked;
  }
  EXPECT_GT(checked, 1900);
}

// Without a card the status stays 0: one entry a frame, 1 to 49 and round.
TEST(FinalPart, PlayListOrderAndWrap) {
  finaltest::Driver().silent = true;
  finaltest::Run run = RunPart({{300, {DelPress}}, {302, {DelReleaseCode}}}, false);
  finaltest::Driver().silent = false;
  EXPECT_EQ(run.code, QuitExitCode);
  std::vector<FarPtr> played;
  for (const finaltest::DriverCall& c : run.calls)
    if (c.fn == 6) played.push_back(c.es_di);
  ASSERT_GT(played.size(), 100u);
  for (size_t i = 0; i < played.size(); ++i)
    ASSERT_EQ(played[i], FinalBlock(PlayOrder[i % LastPlayEntry])) << "entry " << i % 49 + 1;
}

// The ending: the music stops, the closing sample plays, 51 fade steps from
// the full palette; a page still typed stays dark.
TEST(FinalPart, EndingFadesIn51StepsAndKeepsATypedPageDark) {
  for (bool typing : {false, true}) {
    std::array<uint8_t, 768> full{};
    std::copy_n(kFinalPalette, 768, full.begin());
    uint64_t ending_start = 0;
    bool was_typing = false;
    finaltest::Run run = finaltest::RunOnMachine([&](pc::Machine& m) {
      finaltest::SetUpCaller();
      InitFinalPart();
      BuildLogoPath();
      CheckMailboxPlanar();
      StartFinalPart();
      PlayFinalOpening();
      // The first page is typed in loop frames 2 to 15; it is lit from
      // about frame 80 to 640.
      finaltest::PressAt(m.Frame() + (typing ? 5 : 300), {SpacePressCode});
      RunFrameLoop();
      was_typing = TypingTwoLines || TypingThreeLines;
      ending_start = m.Frame();
      PlayFinalEnding();
      dos::Halt(PartDoneExitCode);
    });
    EXPECT_EQ(run.code, PartDoneExitCode);
    EXPECT_EQ(was_typing, typing);
    if (typing) std::fill_n(full.begin() + TextPaletteOffset, TextColourBytes, 0);
    // Stop, then entry 1 := the closing sample, played.
    auto stop = std::find_if(run.calls.begin(), run.calls.end(), [](auto& c) { return c.fn == 8; });
    ASSERT_NE(stop, run.calls.end());
    ASSERT_NE(stop + 1, run.calls.end());
    EXPECT_EQ((stop + 1)->fn, 6);
    EXPECT_EQ((stop + 1)->es_di, FinalBlock(9));
    EXPECT_EQ(run.calls.end() - stop, 2);
    size_t first = 0;
    while (first < run.frames.size() && run.frames[first].number <= ending_start) ++first;
    // Step 51 loads black and the part ends before that frame is shown.
    for (int step = 1; step <= 50; ++step) {
      const auto& dac = run.frames[first + step - 1].dac;
      for (int i = 0; i < 768; ++i)
        ASSERT_EQ(dac[i], std::max(0, full[i] - 2 * (step - 1))) << "step " << step << " byte " << i;
      if (step >= 33) {
        ASSERT_TRUE(std::all_of(dac.begin(), dac.end(), [](uint8_t v) { return v == 0; }));
      }
    }
    // The part ends when both the fade and the 0.71 s sample are over.
    EXPECT_GE(run.frames.back().number - ending_start, 50u);
    EXPECT_LE(run.frames.back().number - ending_start, 53u);
  }
}

// An hour of virtual time before Space (252,310 retraces).
TEST(FinalPart, AnHourBeforeSpace) {
  finaltest::Run run = RunPart({{720 + 252310, {SpacePressCode}}, {720 + 252315, {SpaceRelease}}}, false);
  EXPECT_EQ(run.code, PartDoneExitCode);
  for (const LetterSlot& s : LetterSlots) {
    EXPECT_LE(s.FrameOffset, LastLetterFrameOffset);
    EXPECT_EQ(s.FrameOffset % LetterFrameBytes, 0);
  }
  EXPECT_LE(PlayIndex, 1);
}

}  // namespace
}  // namespace final_part
