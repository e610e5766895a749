// The opening brings the scene up from black: the palette fades in by
// division, the bars get their first colours, the water starts to wave and
// the balls appear while their colours fade in. The ending plays its sample,
// brightens every colour to white while the scene moves on, clears the
// screen and fades the white to black.
#include <algorithm>
#include <cstdint>

#include "kit/keyboard.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "kit/vga_registers.h"
#include "kit/voice_playback.h"
#include "part-water/water.h"
#include "pc/rt/dos.h"

namespace water {
namespace {

// Drives the palette and the scene together, one retrace at a time, for the opening and the
// ending. The opening divides the stored colours by shrinking divisors, sends them in two halves,
// and then starts bars, water and balls in turn. The ending works the other way: it brightens the
// palette inside SceneBlock itself, so each step builds on the one before. Del is polled during
// the opening, and QuitPart leaves from there.
constexpr uint16_t FadeIterations = 100;
constexpr uint16_t FadeLowBytes = 165;    // colours 0..54
constexpr uint16_t FadeHighFirst = 165;   // colours 55..110
constexpr uint16_t FadeHighBytes = 168;
constexpr uint16_t FadeBytes = FadeLowBytes + FadeHighBytes;  // 333
constexpr uint8_t FadeHighColour = 55;
constexpr uint8_t BallFadeColour = 111;
constexpr uint16_t BallFadeFirstByte = 333;
constexpr uint16_t StillFrames = 31;
constexpr uint16_t OpeningWaveIndex = 97;
constexpr uint16_t WaterFrames = 501;
constexpr uint16_t Ball1OpeningX = 288, Ball1OpeningStep = 22;
constexpr uint16_t Ball2OpeningX = 258, Ball2OpeningStep = 42;

constexpr uint16_t BrightenIterations = 26;
constexpr uint8_t BrightenAmount = 10;
constexpr uint8_t FullLevel = 63;
constexpr uint16_t BrightenLowLast = 601;
// The two ranges overlap in bytes 590 to 601, which are therefore raised twice in each iteration.
constexpr uint16_t BrightenHighFirst = 590;

void WaitRetraceStart() {
  WaitRetraceOff();
  WaitRetraceOn();
}

void QuitIfDelReleased() {
  if (DelReleased()) QuitPart();
}

void ReadScenePalette(uint8_t* dst) { dos::ReadFar(SceneBlock.at(ScenePaletteOffset), dst, FadePaletteBytes); }

void SendBytes(const uint8_t* bytes, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) dos::outportb(DacDataPort, bytes[i]);
}

// Trunc(b / d) for a divisor held as d * unit.
uint8_t Divide(uint8_t b, uint16_t divisor, uint16_t unit) { return uint8_t(b * unit / divisor); }

// Works out all the ball colours before the balls appear, so that SendBallFade only has to copy a
// finished frame to the DAC.
void ComputeBallFadeFrames() {
  uint8_t palette[FadePaletteBytes];
  ReadScenePalette(palette);
  for (uint16_t m = 0; m < BallFadeFrameCount; ++m) {
    uint8_t frame[BallFadeBytes];
    for (uint16_t i = 0; i < BallFadeBytes; ++i)
      frame[i] = Divide(palette[BallFadeFirstByte + i], BallFadeDivisorQuarters(m), 4);
    dos::WriteFar(BallFadeFrames.at(uint16_t(m * BallFadeBytes)), frame, BallFadeBytes);
    QuitIfDelReleased();
  }
}

// Like FrameStepScene but without the water edge repaint. The colour bars are not stepped either,
// since BrightenStep sends the whole palette and would overwrite them.
void EndingDrawingSteps() {
  ScrollTextWindow();
  RestoreBallRows1();
  RestoreBallRows2();
  DrawBall1();
  DrawBall2();
  DrawWaterRows();
  if (WaterRowCount == 0) AdvanceWaves();
  SetStartAddress(WindowStart);
}

// Sends the whole palette as it is, then brightens bytes first..last.
void BrightenStep(uint16_t first, uint16_t last) {
  uint8_t palette[FadePaletteBytes];
  ReadScenePalette(palette);
  dos::outportb(DacWriteIndexPort, 0);
  SendBytes(palette, FadePaletteBytes);
  // The sum is capped at 63, the highest DAC level. A zero byte raised once per iteration is at 60
  // after six and at 63 after seven.
  for (uint16_t i = first; i <= last; ++i) palette[i] = uint8_t(std::min(palette[i] + BrightenAmount, int(FullLevel)));
  // Writing the result back is what carries the brightness over to the next call.
  dos::WriteFar(SceneBlock.at(ScenePaletteOffset), palette, FadePaletteBytes);
}

}  // namespace

uint8_t FadePalette[FadePaletteBytes];
dos::FarBlock BallFadeFrames("BallFadeFrames", uint32_t(BallFadeFrameCount) * BallFadeBytes);
uint16_t BallFadeOffset;

// Divisors are held in twentieths to stay in whole numbers: 400 (20.0) falls by 0.1 a step to 40
// (2.0) at k = 180, then by 0.05 to 21 (1.05) at k = 199. k must stay below 220, where the divisor
// would be zero.
uint16_t FadeDivisorTwentieths(uint16_t k) { return k <= 180 ? uint16_t(400 - 2 * k) : uint16_t(220 - k); }

// In quarters: 80 (20.0) falls by 0.5 a step to 8 (2.0) at m = 36, then the table takes over. m
// may not pass 39, the table's last entry.
uint16_t BallFadeDivisorQuarters(uint16_t m) {
  constexpr uint16_t Last[] = {6, 5, 4};  // 1.5, 1.25, 1.0
  return m <= 36 ? uint16_t(80 - 2 * m) : Last[m - 37];
}

void SendFadeLow() {
  // The colour index is set before the wait, so the data bytes can go out as soon as the retrace
  // begins.
  dos::outportb(DacWriteIndexPort, 0);
  WaitRetraceStart();
  SendBytes(FadePalette, FadeLowBytes);
}

void SendFadeHigh() {
  dos::outportb(DacWriteIndexPort, FadeHighColour);
  WaitRetraceStart();
  SendBytes(FadePalette + FadeHighFirst, FadeHighBytes);
}

// Sends the frame BallFadeOffset points at and moves on to the next. The offset must be zeroed
// before a fade and stay below BallFadeFrameCount.
void SendBallFade() {
  dos::outportb(DacWriteIndexPort, BallFadeColour);
  WaitRetraceStart();
  uint8_t frame[BallFadeBytes];
  dos::ReadFar(BallFadeFrames.at(uint16_t(BallFadeOffset * BallFadeBytes)), frame, BallFadeBytes);
  SendBytes(frame, BallFadeBytes);
  ++BallFadeOffset;
}

void BrightenStepLow() { BrightenStep(0, BrightenLowLast); }
void BrightenStepHigh() { BrightenStep(BrightenHighFirst, FadePaletteBytes - 1); }

// Takes 773 frames: 200 for the fade at two per iteration, 1 for the bars, 31 still, 501 of water
// and 40 with the balls.
void PlayWaterOpening() {
  uint8_t palette[FadePaletteBytes];
  ReadScenePalette(palette);
  for (uint16_t n = 0; n < FadeIterations; ++n) {
    // The division works in place, so each iteration starts from a fresh copy; otherwise the
    // divisors would multiply up.
    std::copy(palette, palette + FadeBytes, FadePalette);
    // The low half takes the even divisor steps and the high half the odd ones: iteration 90
    // divides by 2.0 here and by 1.95 below.
    for (uint16_t i = 0; i < FadeLowBytes; ++i) FadePalette[i] = Divide(FadePalette[i], FadeDivisorTwentieths(2 * n), 20);
    SendFadeLow();
    for (uint16_t i = FadeHighFirst; i < FadeBytes; ++i)
      FadePalette[i] = Divide(FadePalette[i], FadeDivisorTwentieths(2 * n + 1), 20);
    SendFadeHigh();
    QuitIfDelReleased();
  }

  ComputeBallFadeFrames();

  WaitRetraceStart();
  // The bars' water colours lie inside the range the fade sends, so the first bar frame has to
  // wait until the fade is over.
  StepColourBars();

  for (uint16_t f = 0; f < StillFrames; ++f) WaitRetraceStart();

  WaveIndex = OpeningWaveIndex;
  for (uint16_t f = 0; f < WaterFrames; ++f) {
    WaitRetraceStart();
    DrawWaterRows();
    if (WaterRowCount == 0) {
      AdvanceWaves();
      QuitIfDelReleased();
    }
  }

  Ball1.x = Ball1OpeningX;
  Ball1.step = Ball1OpeningStep;
  Ball2.x = Ball2OpeningX;
  Ball2.step = Ball2OpeningStep;
  BallFadeOffset = 0;
  for (uint16_t f = 0; f < BallFadeFrameCount; ++f) {
    DrawWaterRows();
    if (WaterRowCount == 0) AdvanceWaves();
    // No ball is on screen yet, so drawing comes first here; the restore afterwards clears the
    // rows that the next move leaves.
    DrawBall1();
    DrawBall2();
    RestoreBallRows1();
    RestoreBallRows2();
    // Holds the only retrace wait in this loop, and so sets its pace of one pass per frame.
    SendBallFade();
    QuitIfDelReleased();
  }
}

void PlayWaterEnding() {
  StopVoice();
  PlayList[EndingPlayEntry] = WaterEndingSample();
  // PlayNext steps the index before it plays, so it is set one below the wanted entry.
  PlayIndex = EndingPlayEntry - 1;
  PlayNext();

  for (uint16_t i = 0; i < BrightenIterations; ++i) {
    WaitRetraceOn();
    BrightenStepLow();
    EndingDrawingSteps();
    WaitRetraceOn();
    BrightenStepHigh();
    EndingDrawingSteps();
  }

  // Two fills of 32768 bytes clear the whole 64 KB segment, a size that does not fit in 16 bits.
  // Every pixel is then colour 0, still white, so the fade below needs to change just that one
  // colour.
  dos::FillFar(VideoMemory, 0, 0x8000);
  dos::FillFar(VideoMemory + 0x8000, 0, 0x8000);

  // Runs 63 steps, one a frame, and leaves colour 0 at level 1. The bound cannot be 0, because an
  // unsigned v would wrap round and the loop would not end.
  for (uint8_t v = FullLevel; v >= 1; --v) {
    dos::outportb(DacWriteIndexPort, 0);
    WaitRetraceOn();
    WaitRetraceOff();
    const uint8_t grey[3] = {v, v, v};
    SendBytes(grey, 3);
  }
}

}  // namespace water
