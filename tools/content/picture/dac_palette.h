// 256 DAC colours of 6-bit red, green and blue (0..63), in DAC order.
#pragma once

#include <array>
#include <cstdint>

#include "tools/content/picture/rgb.h"

namespace content {

using DacPalette = std::array<uint8_t, 768>;

// The nearest 6-bit DAC entry for a colour of 0..1 channels.
std::array<uint8_t, 3> ToDac(Rgb c);
// The colour that a 6-bit entry shows.
Rgb FromDac(const DacPalette& p, int index);
void SetDac(DacPalette& p, int index, Rgb c);

}  // namespace content
