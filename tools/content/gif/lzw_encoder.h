// LZW coding of 8-bit pixels for a GIF image with 256 root codes
// (ClearCode 256, EndCode 257), packed least significant bit first.
//
// The code widths are those of a decoder that defines no entry for the first
// code after a clear and widens the code right after defining the entry that
// makes its next free code reach 2^width (no early change): 9 bits until
// entry 511 is defined, then 10, 11 and 12. ClearCode goes out as soon as that
// decoder's table holds all 4096 entries, before it would define another.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace content {

struct LzwStream {
  std::vector<uint8_t> bytes;  // the packed codes, the last byte holding EndCode's top bit
  int table_fills = 0;         // ClearCodes sent because the table was full
};

LzwStream EncodeLzw(std::span<const uint8_t> pixels);

}  // namespace content
