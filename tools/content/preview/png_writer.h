// Indexed pictures as RGB PNG files, for a person to look at.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tools/content/picture/dac_palette.h"

namespace content {

// Each pixel is shown through its DAC entry, `scale` x `scale` times.
void WritePng(const std::string& path, int width, int height, std::span<const uint8_t> pixels,
              const DacPalette& palette, int scale = 1);

}  // namespace content
