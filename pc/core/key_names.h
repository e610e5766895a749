// Key names of the key script (--keys) and their set-1 scan codes, and
// the characters the BIOS keyboard service reports for press codes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pc {

// The press sequence of a key name ("Space", "Del", "KpDel", "A", "F1", or
// a hex scan code such as "39"), E0h first for a grey key. Empty if unknown.
std::vector<uint8_t> KeyPressCodes(std::string_view name);

// The ASCII character of a press code without shift (0 if none).
uint8_t KeyAscii(uint8_t code);

}  // namespace pc
