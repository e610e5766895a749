// ScrollStep on its own: when letters shift and reach the screen, the pause
// code, the end mark, and the phases.
#include <gtest/gtest.h>

#include <string>

#include "kit/test_program.h"
#include "part-letters/letters.h"
#include "pc/core/machine.h"
#include "pc/rt/dos.h"

namespace letters {
namespace {

// Runs `body` with a fresh scroller over `text` (entry 0 first, end mark
// included), or over the carried text when `text` is empty.
void WithScroller(const std::string& text, const std::function<void()>& body) {
  pc::Machine m(pc::MachineOptions{});
  RunProgram(m, [&] {
    if (!text.empty()) dos::WriteFar(ScrollText.ptr(), text.data(), uint32_t(text.size()));
    BuildLetterWave();
    PauseFrames = 0;
    TextIndex = 0;
    ResetLetterSlots();
    body();
  });
}

bool AnyLetterShown() {
  for (int i = 0; i < ShownSlots; ++i) {
    if (LetterSlots[i].glyph != BlankGlyph) return true;
  }
  return false;
}

TEST(ScrollStep, FirstShiftAtCall18AndFirstLetterOnScreenAtCall74) {
  WithScroller(" HELLO@", [] {
    ScrollStep();
    for (int i = 0; i < ShownSlots; ++i) {
      EXPECT_EQ(LetterSlots[i].x, 56 * i - 1) << i;
      EXPECT_EQ(LetterSlots[i].phase, 26 * i + 1) << i;
      EXPECT_EQ(LetterSlots[i].y, LetterWave[26 * i + 1]) << i;
    }
    int first_shift = 0, first_letter = 0;
    int16_t x0 = LetterSlots[0].x;
    for (int call = 2; call <= 200 && !first_letter; ++call) {
      ScrollStep();
      if (!first_shift && LetterSlots[0].x > x0) first_shift = call;
      x0 = LetterSlots[0].x;
      if (AnyLetterShown()) first_letter = call;
    }
    EXPECT_EQ(first_shift, 18);
    EXPECT_EQ(first_letter, 74);
    EXPECT_EQ(LetterSlots[5].glyph, 'H' - 'A');
    EXPECT_EQ(LetterSlots[5].x, 318);
    EXPECT_EQ(LetterSlots[WaitingSlot].glyph, 'E' - 'A');
    EXPECT_EQ(LetterSlots[WaitingSlot].x, WaitingSlotX);
  });
}

TEST(ScrollStep, PauseHoldsTheLettersFor300CallsWhileTheyBob) {
  std::string text = std::string(" ") + char(PauseCode) + "AB@";
  WithScroller(text, [] {
    for (int call = 1; call <= 18; ++call) ScrollStep();  // the shift at call 18 reads the pause code
    EXPECT_EQ(PauseFrames, PauseLength);
    int16_t x = LetterSlots[0].x;
    uint16_t phase = LetterSlots[0].phase;
    for (int call = 0; call < 300; ++call) {
      ScrollStep();
      EXPECT_EQ(LetterSlots[0].x, x) << call;
    }
    EXPECT_NE(LetterSlots[0].phase, phase);  // bobbing on
    ScrollStep();
    EXPECT_EQ(LetterSlots[0].x, x - 1);
    EXPECT_EQ(LetterSlots[WaitingSlot].glyph, BlankGlyph);
  });
}

TEST(ScrollStep, AfterTheEndMarkEntryZeroThenEntryOne) {
  struct Case {
    std::string text;
    std::vector<uint8_t> glyphs;  // the waiting slot's glyph after shifts 1, 2, 3
  } cases[] = {
      {"Z@", {25, 25, 25}},            // entry 1 is the end mark: entry 0 at every shift
      {"QAB@", {0, 1, 16}},            // A, B, then entry 0 after the end mark
      {" A\tB@", {0, BlankGlyph, 1}},  // a TAB shows as a blank
  };
  for (const Case& c : cases) {
    WithScroller(c.text, [&] {
      std::vector<uint8_t> got;
      int16_t x0 = LetterSlots[0].x;
      while (got.size() < c.glyphs.size()) {
        ScrollStep();
        if (LetterSlots[0].x > x0) got.push_back(LetterSlots[WaitingSlot].glyph);
        x0 = LetterSlots[0].x;
      }
      EXPECT_EQ(got, c.glyphs) << c.text;
    });
  }
}

TEST(ScrollStep, Phase300IsFollowedByPhase0AtTheSameHeight) {
  WithScroller("", [] {
    LetterSlots[2].phase = 299;
    ScrollStep();
    EXPECT_EQ(LetterSlots[2].phase, 300);
    uint16_t y = LetterSlots[2].y;
    ScrollStep();
    EXPECT_EQ(LetterSlots[2].phase, 0);
    EXPECT_EQ(LetterSlots[2].y, y);
  });
}

}  // namespace
}  // namespace letters
