// The text window: the first strips, pauses, resets and the diagonal text.
#include <gtest/gtest.h>

#include <vector>

#include "kv_data_part_water.h"
#include "part-water/water.h"
#include "part-water/water_test_support.h"
#include "pc/rt/dos.h"

namespace water {
namespace {

uint16_t GlyphOffset(uint8_t code) {
  const uint8_t* e = kGlyphStartTable + 2 * (code - FirstGlyphCode);
  return uint16_t(e[0] | e[1] << 8);
}

int GlyphStrips(uint8_t code) {
  int n = 1;
  while (kWindowFont[GlyphOffset(code) + n * StripBytes - 1] != GlyphEndMark) ++n;
  return n;
}

struct WindowState {
  uint16_t start, draw, strip, text_pos;
  uint8_t pause;
};

WindowState Now() { return {WindowStart, DrawPosition, StripOffset, TextPos, WindowPause}; }

// Runs `body` with `text` in place of the carried text (when given) and the
// window as the scene's set-up leaves it.
void RunWindow(pc::Machine& m, const std::vector<uint8_t>& text, const std::function<void()>& body) {
  RunOnScene(m, [&] {
    if (!text.empty()) dos::WriteFar(WindowText.ptr(), text.data(), uint32_t(text.size()));
    SetUpTextWindow();
    body();
  });
}

TEST(TextWindow, FirstCallDrawsTheStartBlankThenReadsTheSecondByte) {
  pc::Machine m(pc::MachineOptions{});
  WindowState after{};
  RunWindow(m, {}, [&] {
    dos::FillFar(VideoMemory + 45756u, 0xEE, 4);  // row 142, columns 316..319 of the scene
    ScrollTextWindow();
    after = Now();
  });
  EXPECT_EQ(after.start, 11441);
  EXPECT_EQ(after.draw, 46080);
  EXPECT_EQ(after.text_pos, 1);
  EXPECT_EQ(after.strip, GlyphOffset(kWindowText[1]));
  for (int c = 0; c < 4; ++c) EXPECT_EQ(VideoByte(m, 45756 + c), 0) << c;
  for (int r = 0; r < StripRows; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(VideoByte(m, 46076 + 320 * r + c), (r == 46 && c == 3) ? 0xFF : 0) << r << "," << c;
}

TEST(TextWindow, AfterEightyStripsTheWindowLiesOneRowLower) {
  const std::vector<uint8_t> text = {'[', 'W', 'A', 'T', 'E', 'R', 'W', 'A', 'V', 'E', 'S', 'W', 'A', 'V', 'E',
                                     WindowResetCode, WindowTextEnd};  // more than 80 strips
  pc::Machine m(pc::MachineOptions{});
  WindowState after{};
  RunWindow(m, text, [&] {
    for (int i = 0; i < 80; ++i) ScrollTextWindow();
    after = Now();
  });
  EXPECT_EQ(after.start, 11520);
  EXPECT_EQ(after.draw, 46396);
  EXPECT_EQ(after.pause, 0);
}

TEST(TextWindow, PauseHoldsTheWindowForTwoHundredFiftyFiveFrames) {
  const std::vector<uint8_t> text = {'[', 'A', WindowPauseCode, 'B', WindowResetCode, WindowTextEnd};
  const int a = GlyphStrips('A');
  pc::Machine m(pc::MachineOptions{});
  std::vector<WindowState> states;
  RunWindow(m, text, [&] {
    for (int i = 0; i < 1 + a + 256; ++i) {
      ScrollTextWindow();
      states.push_back(Now());
    }
  });
  const WindowState& read_pause = states[a];  // the call that drew A's last strip
  EXPECT_EQ(read_pause.pause, 255);
  EXPECT_EQ(read_pause.text_pos, 2);
  for (int i = 1; i <= 254; ++i) {
    EXPECT_EQ(states[a + i].start, read_pause.start) << i;
    EXPECT_EQ(states[a + i].pause, 255 - i) << i;
  }
  // The 255th reads the character after the code without drawing; the next draws.
  EXPECT_EQ(states[a + 255].start, read_pause.start);
  EXPECT_EQ(states[a + 255].text_pos, 3);
  EXPECT_EQ(states[a + 255].strip, GlyphOffset('B'));
  EXPECT_EQ(states[a + 256].start, read_pause.start + 1);
}

TEST(TextWindow, ResetThenTextEndRestartsInTheSameCall) {
  const std::vector<uint8_t> text = {'[', '\\', WindowResetCode, WindowTextEnd};
  pc::Machine m(pc::MachineOptions{});
  std::vector<WindowState> states;
  RunWindow(m, text, [&] {
    for (int i = 0; i < 2; ++i) {
      ScrollTextWindow();
      states.push_back(Now());
    }
  });
  // Call 1: the start blank, then '\'. Call 2: '\' (one strip), then the
  // reset, the end and the first byte '['.
  EXPECT_EQ(states[0].strip, GlyphOffset('\\'));
  EXPECT_EQ(states[1].start, WindowStartAtReset);
  EXPECT_EQ(states[1].draw, DrawPositionAtReset);
  EXPECT_EQ(states[1].text_pos, 0);
  EXPECT_EQ(states[1].strip, GlyphOffset('['));
}

TEST(TextWindow, CarriedTextPassTakesItsCalls) {
  // The first pass ends after 43,805 calls, every later one takes 43,809.
  pc::Machine m(pc::MachineOptions{});
  std::vector<uint32_t> restarts;
  RunWindow(m, {}, [&] {
    uint16_t last = TextPos;
    for (uint32_t i = 1; i <= 43805 + 43809 + 10; ++i) {
      ScrollTextWindow();
      if (TextPos == 0 && last != 0) restarts.push_back(i);
      last = TextPos;
    }
  });
  ASSERT_GE(restarts.size(), 2u);
  EXPECT_EQ(restarts[0], 43805u);
  EXPECT_EQ(restarts[1] - restarts[0], 43809u);
}

}  // namespace
}  // namespace water
