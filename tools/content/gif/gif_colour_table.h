// The colour table a stream carries, made from a 6-bit DAC palette.
#pragma once

#include <array>
#include <cstdint>

#include "tools/content/gif/gif_writer.h"

namespace content {

// Each 6-bit value v as the 8-bit v * 255 / 63, rounded.
GifColourTable GifColourTableFromDac(const std::array<uint8_t, 768>& dac);

}  // namespace content
