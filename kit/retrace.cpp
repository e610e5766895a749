/*
 * Times frames by busy polling of the retrace bit, and asks the BIOS for the video mode. The three
 * Wait functions return with interrupts enabled, even if the caller had disabled them.
 */
#include "kit/retrace.h"

#include "kit/ports.h"
#include "pc/rt/dos.h"

void PollRetrace(bool active) {
  while (((dos::inportb(InputStatusPort) & VerticalRetraceBit) != 0) != active) {
  }
}

void WaitNextRetrace() {
  dos::disable();
  PollRetrace(false);
  PollRetrace(true);
  dos::enable();
}

uint8_t GetVideoMode() {
  dos::Regs r;
  r.ax = 0x0F00;
  dos::intr(0x10, r);
  return r.al();
}

void WaitRetraceOn() {
  dos::disable();
  PollRetrace(true);
  dos::enable();
}

void WaitRetraceOff() {
  dos::disable();
  PollRetrace(false);
  dos::enable();
}
