// The picture drop-in and the colour flash: the display start follows a
// table, one entry a frame, so that the picture falls from above, lands and
// bounces eight times with falling heights; then colours 128-159 ramp from
// black to white and the blue ramp slides in from the white entries.
#include <cmath>

#include "kit/keyboard.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "part-letters/letters.h"
#include "pc/rt/dos.h"

namespace letters {

uint16_t DropTable[DropTableSize];

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double FirstFallHeight = 198;
constexpr double FirstFallStep = 1.2;
constexpr int FirstFallEntries = 151;  // section A: entries 0-150
constexpr int FirstBounceStart = 150;  // section B: entries 150-224 repeat 0-74
constexpr int FirstBounceEntries = 75;
constexpr int BouncesStartAfter = 224;
constexpr double BounceStartAngle = 90;

// Sections C to I: each bounce leaves the rest position at 90 degrees,
// rises to its height and comes back at 270.
struct Bounce {
  double height;
  int count;
  double step;
};
constexpr Bounce Bounces[] = {
    {150, 150, 1.2},       // C: entries 225-374
    {110, 130, 18.0 / 13},  // D: 375-504
    {80, 110, 18.0 / 11},   // E: 505-614
    {50, 100, 1.8},         // F: 615-714
    {30, 90, 2.0},          // G: 715-804
    {15, 70, 18.0 / 7},     // H: 805-874
    {7, 40, 4.5},           // I: 875-914
};

// |Round(height x cos(degrees))|, halves away from zero.
uint16_t DropRow(double height, double degrees) {
  return uint16_t(std::fabs(std::round(height * std::cos(degrees * Pi / 180))));
}

constexpr uint8_t FlashFirstColour = 128;
constexpr int FlashColours = 32;  // 128-159
constexpr int GreySteps = 64;
constexpr uint8_t FlashWindowTop = 160;  // the window on PicturePalette slides 160 down to 128

}  // namespace

void BuildDropTable() {
  double r = 0;
  for (int k = 0; k < FirstFallEntries; ++k) {
    r += FirstFallStep;
    DropTable[k] = DropRow(FirstFallHeight, r);
  }
  for (int k = 0; k < FirstBounceEntries; ++k) DropTable[FirstBounceStart + k] = DropTable[k];
  int n = BouncesStartAfter;
  for (const Bounce& b : Bounces) {
    r = BounceStartAngle;
    for (int i = 0; i < b.count; ++i) {
      ++n;
      r += b.step;
      DropTable[n] = DropRow(b.height, r);
    }
  }
  DropTable[0] = 0;
}

void ColourFlash() {
  for (int c = 0; c < GreySteps; ++c) {
    WaitRetraceOn();
    dos::outportb(DacWriteIndexPort, FlashFirstColour);
    for (int i = 0; i < FlashColours * 3; ++i) dos::outportb(DacDataPort, uint8_t(c));
  }
  for (int i = FlashWindowTop; i >= FlashFirstColour; --i) {
    WaitRetraceOn();
    dos::outportb(DacWriteIndexPort, FlashFirstColour);
    FarPtr window = PicturePalette.at(uint16_t(i * 3));
    for (int b = 0; b < FlashColours * 3; ++b) dos::outportb(DacDataPort, dos::peekb(window + b));
  }
}

void DropIn() {
  BuildDropTable();
  for (int i = 1; i <= DropFrames; ++i) {
    WaitNextRetrace();
    SetStartRow86(DropTable[i]);
    if (DelReleased()) QuitStep();
  }
  SetStartRow86(Page0Row);
  ColourFlash();
}

}  // namespace letters
