// Two balls on arcs over the logo, each with a mirror image in the water
// whose rows follow the waves. Nothing is cleared: transparent pixels and
// the rows a ball leaves are repainted from the stored picture.
#include <cmath>
#include <cstdint>

#include "part-water/water.h"
#include "pc/rt/dos.h"

namespace water {
namespace {

constexpr double PathCentre = 80.0;
constexpr double PathAmplitude = 72.0;
constexpr double PathStepDegrees = 20.0 / 9.0;
constexpr uint16_t MirrorPixels = MirrorRowBytes - 1;
constexpr uint16_t MirrorRowBase = 133;    // video row of mirror row 0 at H = 0
constexpr uint16_t MirrorOffsetBase = 38;  // water row of mirror row 0 at H = 0
constexpr uint16_t MirrorShift = 10;       // a row's offset that leaves it in place
constexpr uint16_t RestoreColumns = 18;

int RoundHalfAway(double v) { return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

FarPtr VideoPixel(uint16_t x, uint16_t y) { return VideoMemory + (uint32_t(y) * SceneWidth + x); }

void MoveBall(Ball& ball) {
  ++ball.step;
  if (ball.step >= BallLap) ball.step = 0;
  if (ball.dir == 1) {
    ++ball.x;
    if (ball.x == BallRightTurn) ball.dir = 0;
  } else {
    --ball.x;
    if (ball.x == BallLeftTurn) ball.dir = 1;
  }
}

void DrawBallSprite(const Ball& ball, uint16_t y) {
  uint8_t row[BallColumns];
  for (uint16_t r = 0; r < BallRows; ++r) {
    ReadScenePixels(ball.x, uint16_t(y + r), row, BallColumns);
    for (uint16_t c = 0; c < BallColumns; ++c)
      if (BallSprite[r][c] != 0) row[c] = BallSprite[r][c];
    dos::WriteFar(VideoPixel(ball.x, uint16_t(y + r)), row, BallColumns);
  }
}

void DrawMirror(const Ball& ball, uint16_t h) {
  uint8_t row[MirrorPixels];
  for (uint16_t j = 0; j < MirrorDrawnRows; ++j) {
    uint16_t video_row = uint16_t(MirrorRowBase - h + j);
    uint16_t s = uint16_t(ball.x - MirrorShift + MirrorSprite[j][0]);
    ReadScenePixels(ball.x, video_row, row, MirrorPixels);
    for (uint16_t c = 0; c < MirrorPixels; ++c)
      if (MirrorSprite[j][c + 1] != 0) row[c] = MirrorSprite[j][c + 1];
    dos::WriteFar(VideoPixel(s, video_row), row, MirrorPixels);
  }
}

// Moves the ball, sets the mirror rows' offsets from the water rows they
// lie on, and draws the ball and its mirror image in the given order.
void DrawBall(Ball& ball, bool mirror_first) {
  MoveBall(ball);
  uint16_t y = ball.path[ball.step];
  uint16_t h = y / 2;
  for (uint16_t j = 0; j <= MirrorDrawnRows; ++j) MirrorSprite[j][0] = RowOffset[j + MirrorOffsetBase - h];
  if (mirror_first) {
    DrawMirror(ball, h);
    DrawBallSprite(ball, y);
  } else {
    DrawBallSprite(ball, y);
    DrawMirror(ball, h);
  }
}

void RestoreRows(uint16_t x, uint16_t first, uint16_t count) {
  uint8_t row[RestoreColumns];
  for (uint16_t y = first; y < first + count; ++y) {
    ReadScenePixels(x, y, row, RestoreColumns);
    dos::WriteFar(VideoPixel(x, y), row, RestoreColumns);
  }
}

void RestoreBallRows(const Ball& ball) {
  uint16_t y0 = ball.path[ball.step];
  uint16_t y1 = ball.path[ball.step + 1];
  if (y1 < y0) {
    uint16_t d = y0 - y1;
    RestoreRows(ball.x, uint16_t(y0 + BallRows - d), d);
  } else if (y1 > y0) {
    RestoreRows(ball.x, y0, uint16_t(y1 - y0));
  }
}

}  // namespace

Ball Ball1;
Ball Ball2;
uint8_t BallSprite[BallRows][BallColumns];
uint8_t MirrorSprite[BallRows][MirrorRowBytes];

void CopySprites() {
  dos::ReadFar(SceneBlock.at(MirrorSpriteOffset), MirrorSprite, sizeof MirrorSprite);
  dos::ReadFar(SceneBlock.at(BallSpriteOffset), BallSprite, sizeof BallSprite);
}

void BuildBallPaths() {
  for (uint16_t i = 0; i < BallPathSize; ++i) {
    double degrees = 180.0 + PathStepDegrees * (i + 1);
    uint16_t y = uint16_t(RoundHalfAway(PathCentre + PathAmplitude * std::sin(degrees * M_PI / 180.0)));
    Ball1.path[i] = y;
    Ball2.path[i] = y;
  }
}

void SetBallDirections() {
  Ball1.dir = 0;
  Ball2.dir = 0;
}

void DrawBall1() { DrawBall(Ball1, false); }
void DrawBall2() { DrawBall(Ball2, true); }
void RestoreBallRows1() { RestoreBallRows(Ball1); }
void RestoreBallRows2() { RestoreBallRows(Ball2); }

}  // namespace water
