// What memory alone costs a presenter on this machine: the share of one
// core taken by writing a picture of the window's size once a frame, and by
// copying it row by row into a wider screen (as an X server without a GPU
// does with every picture it is sent), each done after the frame's sleep as
// the real work is. No way of drawing or presenting that picture costs less.
#pragma once

namespace bench {

struct MemoryFloor {
  double write_percent = 0;  // streaming stores of width x height 32-bit pixels
  double copy_percent = 0;   // those pixels copied into a screen_width-wide screen
  double write_ms = 0, copy_ms = 0;  // the time each takes a frame
};

// Measures each for `seconds` at 70.086 frames a second.
MemoryFloor MeasureMemoryFloor(int width, int height, int screen_width, double seconds);

}  // namespace bench
