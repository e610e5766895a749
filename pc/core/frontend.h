// The machine's view of whatever shows it: a window with a sound device, or
// headless capture. The machine calls these from its own thread; it never
// knows which front end it has.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/core/time.h"

namespace pc {

// One displayed frame, taken at the start of its display.
struct DisplayFrame {
  uint64_t number = 0;          // frames counted from boot, one per vertical retrace
  Nanos time = 0;               // machine time of the display start (delivered when drawn whole)
  bool graphics = false;
  const uint8_t* rgb = nullptr;   // graphics: 320x200 pixels, 3 bytes each (8-bit R, G, B)
  const uint8_t* text = nullptr;  // text: 80x25 cells, character then attribute
  uint8_t cursor_col = 0, cursor_row = 0;
  bool cursor_visible = true;
};

class Frontend {
 public:
  virtual ~Frontend() = default;

  // Whether frames must be built (scan-out costs host time).
  virtual bool WantsFrames() const = 0;
  virtual void OnFrame(const DisplayFrame& frame) = 0;

  // Whether the card's output is wanted (rendering it costs host time).
  virtual bool WantsAudio() const { return true; }
  // The card's output, 48,000 Hz 16-bit mono, continuous in machine time
  // (silence where nothing plays).
  virtual void OnAudio(const int16_t* samples, size_t count) = 0;

  // The machine is idle until `target` (a program polls). A real-time front
  // end sleeps until the wall clock reaches it or host input arrives, and
  // returns the machine time to go on from (at most `target`); headless
  // returns `target` at once.
  virtual Nanos Idle(Nanos now, Nanos target) = 0;

  // A program waits for a key (BIOS INT 16h) and nothing the machine holds
  // will bring one. A front end with a keyboard returns and the machine
  // goes on waiting; one without throws a MachineStop with its reason.
  // The default stops the machine.
  virtual void OnKeyWaitWithNothingToCome();

  // The machine has ended (the last program returned or was stopped).
  virtual void OnMachineEnd() {}
};

}  // namespace pc
