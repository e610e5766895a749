/*
 * Converts colours between 0..1 channels and 6-bit DAC values, stored as three bytes for each
 * palette index.
 */
#include "tools/content/picture/dac_palette.h"

#include <cmath>

namespace content {

std::array<uint8_t, 3> ToDac(Rgb c) {
  c = Clamp(c);
  // Rounds to the nearest step: 0.5 * 63 = 31.5 becomes 32.
  return {static_cast<uint8_t>(std::lround(c.r * 63.0)), static_cast<uint8_t>(std::lround(c.g * 63.0)),
          static_cast<uint8_t>(std::lround(c.b * 63.0))};
}

Rgb FromDac(const DacPalette& p, int index) {
  return {p[3 * index] / 63.0, p[3 * index + 1] / 63.0, p[3 * index + 2] / 63.0};
}

void SetDac(DacPalette& p, int index, Rgb c) {
  std::array<uint8_t, 3> d = ToDac(c);
  p[3 * index] = d[0];
  p[3 * index + 1] = d[1];
  p[3 * index + 2] = d[2];
}

}  // namespace content
