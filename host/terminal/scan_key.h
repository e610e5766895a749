// A key as the keyboard sends it in scan code set 1: its press code (below
// 80h), sent after E0h for the grey keys; the release code is the press
// code | 80h, with the same E0h first.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

struct ScanKey {
  uint8_t code = 0;
  bool extended = false;  // a grey key: E0h first

  bool operator==(const ScanKey&) const = default;
};

void AppendPress(ScanKey key, std::vector<uint8_t>& out);
void AppendRelease(ScanKey key, std::vector<uint8_t>& out);

}  // namespace host
