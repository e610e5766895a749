// Key names of the key script (--keys) and their set-1 scan codes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

// The press sequence of a key name ("Space", "Del", "KpDel", "A", "F1", or
// a hex scan code such as "39"), E0h first for a grey key. Empty if unknown.
std::vector<uint8_t> KeyPressCodes(std::string_view name);

}  // namespace host
