/*
 * Sends the caller's palette buffer to the DAC and stores it back darker, step by step, with the
 * retrace wait passed in as a function.
 */
#include "kit/palette_fade.h"

#include <cstdint>

#include "kit/retrace.h"
#include "kit/startup_check.h"
#include "kit/ports.h"
#include "pc/rt/dos.h"

namespace {

constexpr uint16_t kPaletteBytes = 768;
constexpr uint16_t kFadeSteps = 51;

void WaitRetraceStart() {
  WaitRetraceOff();
  WaitRetraceOn();
}

}  // namespace

void FadeCallerPalette() { FadeCallerPaletteWith(WaitRetraceStart); }

void FadeCallerPaletteWith(void (*wait_step)()) {
  uint8_t palette[kPaletteBytes];
  for (uint16_t step = 0; step < kFadeSteps; ++step) {
    // The index is set before the wait so that the data bytes can start right at the retrace.
    dos::outportb(DacWriteIndexPort, 0);
    wait_step();
    dos::ReadFar(PalettePtr, palette, kPaletteBytes);
    for (uint8_t value : palette) dos::outportb(DacDataPort, value);
    for (uint8_t& value : palette) value = value >= 2 ? uint8_t(value - 2) : 0;
    dos::WriteFar(PalettePtr, palette, kPaletteBytes);
  }
}
