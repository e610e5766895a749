// Frame timing from the VGA's vertical retrace (input status port 3DAh,
// bit 3) and the BIOS video mode. Every wait polls with interrupts
// disabled.
#pragma once

#include <cstdint>

// Returns at the start of the next vertical retrace: waits for the retrace
// in progress, if any, to end, then for the next one to begin. One call is
// one frame. Interrupts are disabled across both polls.
void WaitNextRetrace();

// The current BIOS video mode (INT 10h AH=0Fh), all 8 bits.
uint8_t GetVideoMode();

// Returns as soon as the vertical retrace is active (at once inside one).
void WaitRetraceOn();
// Returns as soon as the vertical retrace is over (at once outside one).
void WaitRetraceOff();

// Reads port 3DAh until the retrace bit says `active`; leaves the
// interrupt flag as it is.
void PollRetrace(bool active);
