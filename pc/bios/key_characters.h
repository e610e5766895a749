// The keyboard's character table: what the BIOS keyboard service reports
// for a set-1 press code without shift.
#pragma once

#include <cstdint>

namespace pc {

// The ASCII character of a press code (0 if none).
uint8_t KeyAscii(uint8_t code);

}  // namespace pc
