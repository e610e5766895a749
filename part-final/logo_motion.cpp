// The logo's motion: a table of CRTC start addresses that moves the window
// over the wide logo and its copy two pixels to the right.
#include <cmath>
#include <numbers>

#include "kit/ports.h"
#include "kit/retrace.h"
#include "kit/vga_registers.h"
#include "part-final/final_part.h"
#include "pc/rt/dos.h"

namespace final_part {

uint16_t LogoPath[LogoPathEntries];
uint16_t LogoIndex = 0;
uint16_t LogoSpeed = 2;

namespace {

constexpr uint8_t ReadMapSelectIndex = 0x04;

// Both copies' windows start 28 rows above the logo: row 72 (offset
// 12,960) for the wide logo, row 200 (36,000) for the shifted one, each
// plus 130 - i.
uint16_t LogoColumns[LogoColumnEntries];

struct ShiftPass {
  uint8_t map_mask;
  uint8_t read_plane;
  uint16_t destination;
};

// Pixel 4j + p goes to plane (p + 2) mod 4: two pixels to the right.
constexpr ShiftPass ShiftPasses[] = {
    {0x01, 2, ShiftedLogoOffset + 1},
    {0x02, 3, ShiftedLogoOffset + 1},
    {0x04, 0, ShiftedLogoOffset},
    {0x08, 1, ShiftedLogoOffset},
};

// The integer nearest to v, halves away from zero.
int Nearest(double v) { return int(std::round(v)); }

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

uint16_t PathEntry(double a, double b) {
  int r = Nearest(14.0 * std::cos(Radians(b)) + 14.0);
  int big_r = Nearest(100.0 * std::sin(Radians(a)));
  return uint16_t(RowBytes * r + LogoColumns[big_r + 160]);
}

}  // namespace

void BuildLogoPath() {
  for (uint16_t i = 0; i < LogoColumnEntries / 2; ++i) {
    LogoColumns[2 * i] = uint16_t(13090 - i);
    LogoColumns[2 * i + 1] = uint16_t(36130 - i);
  }
  // Each half: the angles start at A = 0, B = 180 and grow by repeated
  // addition of their steps before each entry.
  double a = 0.0, b = 180.0;
  for (uint16_t k = 0; k < 200; ++k) {
    a += 1.8;
    b += 3.6;
    LogoPath[k] = PathEntry(a, b);
  }
  a = 0.0;
  b = 180.0;
  for (uint16_t k = 200; k < LogoPathEntries; ++k) {
    a += 1.8;
    b += 1.8;
    LogoPath[k] = PathEntry(a, b);
  }
}

void MakeShiftedLogo() {
  static uint8_t row_block[WideLogoBytes];
  for (const ShiftPass& pass : ShiftPasses) {
    dos::outportb(SequencerIndexPort, MapMaskIndex);
    dos::outportb(SequencerDataPort, pass.map_mask);
    dos::outportb(GraphicsIndexPort, ReadMapSelectIndex);
    dos::outportb(GraphicsDataPort, pass.read_plane);
    dos::ReadFar(dos::MK_FP(VideoSegment, WideLogoOffset), row_block, WideLogoBytes);
    dos::WriteFar(dos::MK_FP(VideoSegment, pass.destination), row_block, WideLogoBytes);
  }
  dos::outportb(DacWriteIndexPort, 192);
  WaitRetraceOff();
  for (uint16_t i = 0; i < LetterPaletteBytes; ++i)
    dos::outportb(DacDataPort, FinalPalette[LetterPaletteOffset + i]);
}

void AdvanceLogoIndex() {
  LogoIndex = uint16_t(LogoIndex + LogoSpeed);
  if (LogoIndex >= LogoPathEntries) LogoIndex = 0;
}

void ShowLogoWindow() { SetStartAddress(LogoPath[LogoIndex]); }

}  // namespace final_part
