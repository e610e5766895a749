// The split screen and the text window: the top 56 rows show video memory
// from the display start address, the rest the scene from offset 0. The
// text scrolls by moving the start address one unit a frame while one new
// 4-pixel strip of a letter is drawn at the window's right edge, so the
// text lies diagonally in video memory, one row lower every 80 strips.
#include <cstdint>

#include "kit/ports.h"
#include "kit/retrace.h"
#include "kv_data_part_water.h"
#include "part-water/water.h"
#include "pc/rt/dos.h"

namespace water {
namespace {

constexpr uint16_t RowBytes = 320;
constexpr uint16_t RightEdgeColumn = 316;  // DrawPosition - 4 * WindowStart
constexpr uint16_t StartGlyphOffset = 323 * StripBytes;  // the one-strip blank of code 5Eh

// CRTC 18h := 70h (line compare 112), 07h := 0Fh (its bit 8 = 0, the other
// overflow bits as in mode 13h), 09h := 01h (its bit 9 = 0, two scan lines
// a row): each as one word to the index port.
constexpr uint16_t SplitRegisterWords[] = {0x7018, 0x0F07, 0x0109};

FarPtr Video(uint16_t offset) { return FarPtr{VideoMemory.seg, offset}; }

uint16_t GlyphStart(uint8_t code) {
  return dos::peekw(GlyphStartTable.at(uint16_t(2 * (code - FirstGlyphCode))));
}

void NextCharacter() {
  ++TextPos;
  uint8_t c = dos::peekb(WindowText.at(TextPos));
  if (c == WindowResetCode) {
    DrawPosition = DrawPositionAtReset;
    WindowStart = WindowStartAtReset;
    ++TextPos;
    c = dos::peekb(WindowText.at(TextPos));
  }
  if (c == WindowTextEnd) {
    TextPos = 0;
    c = dos::peekb(WindowText.at(0));
  }
  if (c == WindowPauseCode) {
    WindowPause = WindowPauseFrames;
    return;
  }
  StripOffset = GlyphStart(c);
}

}  // namespace

dos::FarBlock WindowFont("WindowFont", kWindowFont, kWindowFontSize);
dos::FarBlock GlyphStartTable("GlyphStartTable", kGlyphStartTable, kGlyphStartTableSize);
dos::FarBlock WindowText("WindowText", kWindowText, kWindowTextSize);
uint16_t WindowStart;
uint16_t DrawPosition;
uint16_t StripOffset;
uint16_t TextPos;
uint8_t WindowPause;

void EnterSplitLayout() {
  dos::FillFar(VideoMemory, 0, 0xFFFF);
  for (uint16_t word : SplitRegisterWords) dos::outport(CrtcIndexPort, word);
  WaitRetraceOn();
  WaitRetraceOff();
}

void SetUpTextWindow() {
  WindowPause = 0;
  StripOffset = StartGlyphOffset;
  TextPos = 0;
  DrawPosition = DrawPositionAtReset;
  WindowStart = WindowStartAtReset;
}

void ScrollTextWindow() {
  if (WindowPause != 0) {
    --WindowPause;
    if (WindowPause != 0) return;
    NextCharacter();
    return;
  }
  dos::FillFar(Video(uint16_t(DrawPosition - RowBytes)), 0, StripWidth);
  uint8_t strip[StripBytes];
  dos::ReadFar(WindowFont.at(StripOffset), strip, StripBytes);
  for (uint16_t r = 0; r < StripRows; ++r)
    dos::WriteFar(Video(uint16_t(DrawPosition + r * RowBytes)), strip + r * StripWidth, StripWidth);
  ++WindowStart;
  DrawPosition = uint16_t(DrawPosition + StripWidth);
  StripOffset = uint16_t(StripOffset + StripBytes);
  if (strip[StripBytes - 1] == GlyphEndMark) NextCharacter();
}

static_assert(DrawPositionAtReset - 4 * WindowStartAtReset == RightEdgeColumn);

}  // namespace water
