// The fade to black of the calling program's palette buffer, in place,
// through the part's PalettePtr.
#pragma once

// 51 steps of one frame: DAC write index 0, the retrace start, the 768
// buffer bytes to the DAC, then every byte lowered by 2 (not below 0).
void FadeCallerPalette();

// The same fade with `wait_step` as each step's wait for the retrace
// start.
void FadeCallerPaletteWith(void (*wait_step)());
