/*
 * Scales DAC palette bytes to the 8-bit range.
 */
#include "tools/content/gif/gif_colour_table.h"

namespace content {

GifColourTable GifColourTableFromDac(const std::array<uint8_t, 768>& dac) {
  GifColourTable table;
  // Adding 31 rounds to nearest: 32 gives 8191 / 63 = 130, not 129.
  for (size_t i = 0; i < dac.size(); ++i) table[i] = static_cast<uint8_t>(((dac[i] & 63) * 255 + 31) / 63);
  return table;
}

}  // namespace content
