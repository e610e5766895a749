// The start-up check in the wide layout, where reads come from the plane
// that Read Map Select names, and the slow fade of the caller's palette.
#include "kit/palette_fade.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "kit/startup_check.h"
#include "part-final/final_part.h"
#include "pc/rt/dos.h"

namespace final_part {
namespace {

constexpr uint8_t ReadMapSelectIndex = 0x04;
// Only bits 0 and 1 count: plane 0.
constexpr uint8_t ReadMapSelectPlane0 = 0x04;

// Two whole retraces.
void WaitTwoRetraceStarts() {
  WaitRetraceOff();
  WaitRetraceOn();
  WaitRetraceOff();
  WaitRetraceOn();
}

}  // namespace

void CheckMailboxPlanar() {
  RequireVideoMode13(FinalPartNotLoaded);
  dos::outportb(GraphicsIndexPort, ReadMapSelectIndex);
  dos::outportb(GraphicsDataPort, ReadMapSelectPlane0);
  RequireNormalRunMarker(FinalPartNotLoaded);
  CopyMailboxPointers();
}

void FadeCallerPaletteSlow() { FadeCallerPaletteWith(WaitTwoRetraceStarts); }

}  // namespace final_part
