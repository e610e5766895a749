// The turning-letter scroller: when the text is read, where the slots
// stand, when the letters turn, the pause, the control characters, the
// end of the text, the frame offsets of new letters, and the blit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "part-final/final_part.h"
#include "part-final/final_test_support.h"
#include "pc/rt/dos.h"

namespace final_part {
namespace {

// One frame as the opening and the main loop run the scroller.
void Frame() {
  HoldTurningAtStart();
  StepScroller();
}

// Runs `body` with the part's variables at their start values and `text`
// as the scroll text (index 0 first).
void WithText(const std::string& text, const std::function<void()>& body) {
  finaltest::Run run = finaltest::RunOnMachine([&](pc::Machine&) {
    InitFinalPart();
    finaltest::SetScrollText(text);
    body();
    dos::Halt(0);
  });
  ASSERT_EQ(run.code, 0);
}

// Reads at frames 2 and 28, then every 25 frames; the 26-frame gap of the
// first two letters travels with them, so one step in 14 takes 26 frames.
TEST(Scroller, FirstReadsAtFramesTwoAndTwentyEightThenEveryTwentyFive) {
  WithText(" ABCDEFGHIJKLMNOPQRSTUVWXY", [] {
    std::vector<int> reads;
    uint16_t index = TextIndex;
    for (int frame = 1; reads.size() < 30; ++frame) {
      Frame();
      if (TextIndex != index) reads.push_back(frame);
      index = TextIndex;
    }
    EXPECT_EQ(reads[0], 2);
    EXPECT_EQ(reads[1], 28);
    for (size_t i = 2; i < reads.size(); ++i)
      EXPECT_EQ(reads[i] - reads[i - 1], i % 14 == 1 ? 26 : 25) << "read " << i + 1;
  });
}

TEST(Scroller, SlotsStandTwentyFiveApartWithTheTwoExceptions) {
  WithText(" ABCDEFGHIJKLMNOPQRSTUVWXY", [] {
    for (int frame = 0; frame < 28; ++frame) Frame();
    // The first two letters were placed 26 frames apart.
    EXPECT_EQ(LetterSlots[13].X - LetterSlots[12].X, 26);
    for (int i = 1; i < 12; ++i) EXPECT_EQ(LetterSlots[i].X - LetterSlots[i - 1].X, i == 1 ? 24 : 25);
    // After each shift the new slot 0 stands still: 24 from its neighbour.
    while (TextIndex < 6) Frame();
    EXPECT_EQ(LetterSlots[13].X, 349);
    EXPECT_EQ(LetterSlots[1].X - LetterSlots[0].X, 24);
  });
}

// Frame offsets of every slot, for telling turning frames.
std::vector<uint16_t> Offsets() {
  std::vector<uint16_t> out;
  for (const LetterSlot& s : LetterSlots) out.push_back(s.FrameOffset);
  return out;
}

TEST(Scroller, NoTurnInTheFirst250FramesThenEveryTurnPeriodFrames) {
  WithText(" AAAAAAAAAAAAAAAAAAAAAAAAAA", [] {
    std::vector<int> turning;
    for (int frame = 1; frame <= 280; ++frame) {
      uint16_t before = LetterSlots[13].FrameOffset;
      uint16_t x = LetterSlots[13].X;
      Frame();
      // A slot that was not shifted in this frame shows whether it turned.
      if (LetterSlots[13].X == x - 1 && LetterSlots[13].FrameOffset != before) turning.push_back(frame);
      if (frame <= 250) {
        ASSERT_EQ(StillFrames, frame);
      }
    }
    EXPECT_EQ(turning, (std::vector<int>{251, 256, 261, 266, 271, 276}));
    // Faster after '<': TurnPeriod 3 turns every third frame.
    TurnPeriod = 3;
    std::vector<int> faster;
    for (int frame = 1; frame <= 12; ++frame) {
      std::vector<uint16_t> before = Offsets();
      Frame();
      if (LetterSlots[5].FrameOffset != before[5] && LetterSlots[5].FrameOffset != before[6])
        faster.push_back(frame);
    }
    EXPECT_EQ(faster.size(), 4u);
  });
}

TEST(Scroller, PauseHolds255FramesAndTurnsEveryFifthFrame) {
  WithText(" ABCDEFGHIJKL!MN", [] {
    // '!' (index 13) is read in frame 303, after the turning hold.
    while (TextIndex < 13) Frame();
    EXPECT_EQ(StillFrames, 250);
    EXPECT_EQ(PauseCount, 255);
    EXPECT_TRUE(LetterSlots[13].Animation == BlankSlot);
    std::vector<uint16_t> xs;
    for (const LetterSlot& s : LetterSlots) xs.push_back(s.X);
    int turns = 0;
    for (int frame = 0; frame < 255; ++frame) {
      uint16_t before = LetterSlots[12].FrameOffset;
      Frame();
      if (LetterSlots[12].FrameOffset != before) {
        ++turns;
        EXPECT_EQ(TurnPhase, 0);
      }
      for (int i = 0; i < SlotCount; ++i) ASSERT_EQ(LetterSlots[i].X, xs[i]);
    }
    EXPECT_EQ(turns, 51);
    EXPECT_EQ(TextIndex, 13);
    Frame();  // moving again
    EXPECT_EQ(LetterSlots[12].X, xs[12] - 1);
  });
}

TEST(Scroller, ControlCharactersActInTheSameFrameUpToTheNextSlot) {
  struct Case {
    std::string text;
    int8_t turn_period;
    int16_t phase_step;
    uint16_t logo_speed;
  };
  const Case cases[] = {
      {" <A", 4, 0, 2},       {" >>A", 7, 0, 2},      {" **A", 5, 1248, 2},
      {" *++A", 5, -624, 2},  {" $A", 5, 0, 1},       {" $#A", 5, 0, 2},
      {" <<*$A", 3, 624, 1},
  };
  for (const Case& c : cases) {
    WithText(c.text, [&] {
      Frame();
      Frame();  // the first read
      EXPECT_EQ(TurnPeriod, c.turn_period) << c.text;
      EXPECT_EQ(PhaseStep, c.phase_step) << c.text;
      EXPECT_EQ(LogoSpeed, c.logo_speed) << c.text;
      EXPECT_EQ(TextIndex, c.text.size() - 1) << c.text;
      EXPECT_TRUE(LetterSlots[13].Animation == LetterAnimations[0]) << c.text;
    });
  }
}

TEST(Scroller, CharactersAndTheSlotsTheyFill) {
  WithText(" A.Y Z1a[\x80?", [] {
    std::vector<FarPtr> filled;
    while (filled.size() < 10) {
      uint16_t index = TextIndex;
      Frame();
      if (TextIndex != index) filled.push_back(LetterSlots[13].Animation);
    }
    std::vector<FarPtr> expected = {LetterAnimations[0],  LetterAnimations[26], LetterAnimations[24],
                                    BlankSlot, BlankSlot, BlankSlot, BlankSlot, BlankSlot,
                                    BlankSlot, BlankSlot};
    EXPECT_EQ(filled, expected);
    EXPECT_TRUE(LetterAnimations[26] == BlankBox.ptr());
    EXPECT_TRUE(LetterAnimations[25] == BlankSlot);
  });
}

TEST(Scroller, EndMarkRestartsWithIndexZeroWithoutAnExtraFrame) {
  WithText("BA", [] {
    std::vector<std::pair<int, uint16_t>> reads;
    uint16_t index = TextIndex;
    for (int frame = 1; frame <= 78; ++frame) {
      Frame();
      if (LetterSlots[13].X == 349) reads.push_back({frame, TextIndex});
      index = TextIndex;
    }
    (void)index;
    // 'A' (index 1), then the end mark gives index 0 ('B'), then 'A' again.
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[0], (std::pair<int, uint16_t>{2, 1}));
    EXPECT_EQ(reads[1], (std::pair<int, uint16_t>{28, 0}));
    EXPECT_EQ(reads[2], (std::pair<int, uint16_t>{53, 1}));
    EXPECT_EQ(reads[3], (std::pair<int, uint16_t>{78, 0}));
  });
}

TEST(NextSlotFrameOffset, WholeFramesInsideTheAnimationAlways) {
  struct Case {
    uint16_t previous;
    int16_t step;
    uint16_t expected;
  };
  const Case cases[] = {
      {0, 624, 624},       {7488, 624, 8112},   {8112, 624, 0},     {7488, 1248, 0},
      {624, -624, 0},      {0, -624, 0},        {1248, -624, 624},  {8112, 0, 8112},
      // A PhaseStep that wrapped round 16 bits: 53 '*' more than '+'.
      {8112, int16_t(53 * 624), 0}, {0, int16_t(-32464 + 52 * 624), 0},
      {8112, 608, 8112},   {624, 608, 624},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextSlotFrameOffset(c.previous, c.step), c.expected) << c.previous << " " << c.step;
  for (uint16_t previous = 0; previous <= LastLetterFrameOffset; previous += LetterFrameBytes)
    for (int step = -32768; step <= 32767; ++step) {
      uint16_t next = NextSlotFrameOffset(previous, int16_t(step));
      ASSERT_LE(next, LastLetterFrameOffset);
      ASSERT_EQ(next % LetterFrameBytes, 0);
    }
}

// Many more '*' than '+': PhaseStep runs through its whole 16-bit range and
// wraps; every slot still shows a whole frame of its animation.
TEST(Scroller, LongRunKeepsEveryFrameOffsetInsideItsAnimation) {
  WithText(" A*B**C*+D*E***F", [] {
    int16_t lowest = 0, highest = 0;
    bool wrapped = false;
    for (int frame = 0; frame < 400000; ++frame) {
      int16_t before = PhaseStep;
      Frame();
      if (before > 0 && PhaseStep < 0) wrapped = true;
      lowest = std::min(lowest, PhaseStep);
      highest = std::max(highest, PhaseStep);
      for (const LetterSlot& s : LetterSlots) {
        ASSERT_LE(s.FrameOffset, LastLetterFrameOffset);
        ASSERT_EQ(s.FrameOffset % LetterFrameBytes, 0);
      }
    }
    EXPECT_TRUE(wrapped);
    EXPECT_LT(lowest, -30000);
    EXPECT_GT(highest, 30000);
  });
}

TEST(DrawLetterFrame, EveryPixelAtItsPlaceAndColourZeroWritten) {
  finaltest::Run run = finaltest::RunOnMachine([&](pc::Machine& m) {
    finaltest::SetUpCaller();
    InitFinalPart();
    // A test frame in the blank box: pixel (c, r) = c + 26 r + 1, column 0
    // and 24, 25 zero as in the carried frames.
    auto pixel = [](int c, int r) { return uint8_t(c == 0 || c >= 24 ? 0 : c + 26 * r + 1); };
    std::vector<uint8_t> frame;
    for (int s = 0; s < 4; ++s)
      for (int r = 0; r < 24; ++r)
        for (int c = s; c < 26; c += 4) frame.push_back(pixel(c, r));
    ASSERT_EQ(frame.size(), LetterFrameBytes);
    dos::WriteFar(BlankBox.at(3 * LetterFrameBytes), frame.data(), LetterFrameBytes);
    for (uint16_t x : {28, 29, 30, 31, 100, 347, 0, 3, 27}) {
      // Mark the rows, so that colour 0 is seen written.
      for (int p = 0; p < 4; ++p)
        for (uint32_t a = 180 * 46; a < 180 * 71; ++a) m.vga().SetPlane(p, uint16_t(a), 0xEE);
      DrawLetterFrame(BlankBox.ptr(), x, 3 * LetterFrameBytes);
      for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 26; ++c) {
          // Strip s of the frame lands in plane (X + s) mod 4 from byte
          // 8,453 + (X + s) div 4.
          int s = c % 4, j = c / 4;
          int plane = (x + s) % 4;
          uint16_t at = uint16_t(8453 + (x + s) / 4 + j + 180 * r);
          ASSERT_EQ(m.vga().Plane(plane, at), pixel(c, r)) << x << " " << c << "," << r;
        }
      if (x >= 28 && x + 26 <= 28 + 320) {
        for (int r = 0; r < 24; ++r)
          for (int c = 0; c < 26; ++c) {
            int sx = x - 28 + c;
            ASSERT_EQ(m.vga().Plane(sx % 4, uint16_t(180 * (47 + r) + sx / 4)), pixel(c, r));
          }
      }
    }
    dos::Halt(0);
  });
  EXPECT_EQ(run.code, 0);
}

}  // namespace
}  // namespace final_part
