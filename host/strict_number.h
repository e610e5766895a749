// Numbers on the command line: decimal (or hexadecimal) digits only, no
// sign, no blanks, within a range.
#pragma once

#include <cstdint>
#include <string>

namespace host {

inline bool ParseStrict(const std::string& s, uint64_t min, uint64_t max, uint64_t& out,
                        int base = 10) {
  if (s.empty() || s.size() > 20) return false;
  uint64_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    if (v > (UINT64_MAX - uint64_t(d)) / uint64_t(base)) return false;
    v = v * uint64_t(base) + uint64_t(d);
  }
  if (v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace host
