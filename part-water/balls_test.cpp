// The balls: their path, turns, the lap's end and how they cover each other.
#include <gtest/gtest.h>

#include "part-water/water.h"
#include "part-water/water_test_support.h"
#include "pc/rt/dos.h"

namespace water {
namespace {

// Checks the ball code by setting the shared Ball1 and Ball2 fields by hand, calling the drawing
// or restoring functions, and comparing the fields or the video bytes with the stored picture.
// Each scene is built on its own machine, and the ball fields are set inside the RunOnScene
// callback. A draw advances the ball before painting it, so a start at step 39 paints at path
// entry 40. A restore moves nothing: it compares the current path entry with the next one and
// repaints the rows about to be left.
TEST(BallPath, ValuesFromTheSine) {
  const uint16_t want[BallPathSize] = {
      77, 74, 72, 69, 66, 63, 61, 58, 55, 53, 50, 48, 45, 43, 40, 38, 36, 34, 32, 30, 28,
      26, 24, 22, 21, 19, 18, 16, 15, 14, 13, 12, 11, 10, 10, 9,  9,  8,  8,  8,  8,  8,
      8,  9,  9,  10, 10, 11, 12, 13, 14, 15, 16, 18, 19, 21, 22, 24, 26, 28, 30, 32, 34,
      36, 38, 40, 43, 45, 48, 50, 53, 55, 58, 61, 63, 66, 69, 72, 74, 77, 80};
  pc::Machine m(pc::MachineOptions{});
  RunOnScene(m, [] {});
  for (int i = 0; i < BallPathSize; ++i) {
    EXPECT_EQ(Ball1.path[i], want[i]) << i;
    EXPECT_EQ(Ball2.path[i], want[i]) << i;
  }
}

// The turn is an equality test made after x changes, so the ball is drawn on the turning column
// itself and heads back on the next move: 289 goes to 290, then 289. The third case, between the
// ends, keeps its direction.
TEST(Balls, TurnAtBothEnds) {
  struct Case {
    uint16_t x;
    uint8_t dir;
    std::vector<uint16_t> xs;  // after each of three moves
  } cases[] = {
      {289, 1, {290, 289, 288}},
      {11, 0, {10, 11, 12}},
      {150, 1, {151, 152, 153}},
  };
  for (const Case& c : cases) {
    pc::Machine m(pc::MachineOptions{});
    std::vector<uint16_t> xs;
    RunOnScene(m, [&] {
      Ball1.x = c.x;
      Ball1.dir = c.dir;
      Ball1.step = 0;
      for (int i = 0; i < 3; ++i) {
        DrawBall1();
        xs.push_back(Ball1.x);
      }
    });
    EXPECT_EQ(xs, c.xs) << c.x;
  }
}

TEST(Balls, LapEndRepaintsThreeRowsUnderTheBall) {
  pc::Machine m(pc::MachineOptions{});
  uint16_t step_after = 99;
  RunOnScene(m, [&] {
    Ball1.x = 100;
    Ball1.dir = 1;
    Ball1.step = 79;  // row 77; entry 80 says row 80
    // The 0xEE marker covers one row more than the repaint should touch, so a repaint that runs
    // too far shows up on row 80.
    for (int y = 77; y <= 80; ++y) dos::FillFar(VideoMemory + uint32_t(y) * 320 + 100, 0xEE, 18);
    RestoreBallRows1();
    step_after = Ball1.step;
  });
  EXPECT_EQ(step_after, 79);
  for (int y = 77; y <= 79; ++y)
    for (int x = 100; x < 118; ++x) EXPECT_EQ(VideoByte(m, y * 320 + x), StoredPixel(x, y)) << x << "," << y;
  EXPECT_EQ(VideoByte(m, 80 * 320 + 100), 0xEE);
}

TEST(Balls, RisingBallRepaintsTheRowsBelowIt) {
  pc::Machine m(pc::MachineOptions{});
  RunOnScene(m, [&] {
    Ball1.x = 40;
    // The ball is 17 rows high, so at row 77 it ends on row 93. Three rows up it ends on row 90,
    // which leaves 91 to 93 to repaint.
    Ball1.step = 0;  // 77 -> 74: rows 91..93
    for (int y = 88; y <= 94; ++y) dos::FillFar(VideoMemory + uint32_t(y) * 320 + 40, 0xEE, 18);
    RestoreBallRows1();
  });
  for (int y = 88; y <= 94; ++y)
    EXPECT_EQ(VideoByte(m, y * 320 + 45), (y >= 91 && y <= 93) ? StoredPixel(45, y) : 0xEE) << y;
}

TEST(Balls, SecondBallCoversTheFirstWithThePictureInItsCorners) {
  pc::Machine m(pc::MachineOptions{});
  uint16_t y = 0;
  RunOnScene(m, [&] {
    Ball1.x = 101, Ball1.dir = 0, Ball1.step = 39;  // both move to x 100, step 40 (row 8)
    Ball2.x = 101, Ball2.dir = 0, Ball2.step = 39;
    DrawBall1();
    DrawBall2();
    y = Ball2.path[Ball2.step];
  });
  ASSERT_EQ(y, 8);
  for (int r = 0; r < BallRows; ++r)
    for (int c = 0; c < BallColumns; ++c) {
      // Transparent pixels are filled from the stored picture, not from video memory, so ball 2
      // wipes out ball 1 even where its own sprite is empty.
      uint8_t p = BallSprite[r][c];
      EXPECT_EQ(VideoByte(m, (y + r) * 320 + 100 + c), p ? p : StoredPixel(100 + c, y + r)) << r << "," << c;
    }
}

TEST(Balls, MirrorImageAtTheHighestPointFollowsItsWaterRows) {
  pc::Machine m(pc::MachineOptions{});
  RunOnScene(m, [&] {
    // Twelve neighbouring rows get twelve different offsets, 4 to 15, so a mirror row that took
    // its offset from the wrong water row would not match.
    for (int r = 0; r < OffsetRows; ++r) RowOffset[r] = uint8_t(r == 0 ? 0 : 4 + r % 12);
    Ball1.x = 61, Ball1.dir = 0, Ball1.step = 39;  // x 60, row 8, H 4: mirror rows 129..140
    DrawBall1();
  });
  for (int j = 0; j < MirrorDrawnRows; ++j) {
    int row = 129 + j;
    int k = 34 + j;  // its water row and offset
    // An offset of 10 leaves the row in place. For j = 0, k is 34 and the offset 4 + 10 = 14, so
    // the row starts at column 64.
    int s = 60 - 10 + (4 + k % 12);
    EXPECT_EQ(MirrorSprite[j][0], 4 + k % 12) << j;
    for (int c = 0; c < 23; ++c) {
      uint8_t p = MirrorSprite[j][c + 1];
      // The background is read at the ball's own column 60 but written at s, so the picture behind
      // the mirror image shifts along with it.
      EXPECT_EQ(VideoByte(m, row * 320 + s + c), p ? p : StoredPixel(60 + c, row)) << j << "," << c;
    }
  }
}

}  // namespace
}  // namespace water
