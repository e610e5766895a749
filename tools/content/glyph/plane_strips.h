// Byte orders of pictures that programs copy into the unchained VGA layouts.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/content/picture/image.h"

namespace content {

// Four plane strips one after another: strip s holds columns s, s + 4,
// s + 8, ... of every row, rows top to bottom, so that a program can copy a
// strip to one plane. Serves glyphs and frames (16x19, 26x24, 14x12) as well
// as whole pictures split by plane (344x200, 720x101).
std::vector<uint8_t> PlaneStrips(const IndexedImage& picture);

// Vertical strips of `strip_width` neighbouring columns from left to right,
// each row by row (a 47-row font made of 4-pixel strips).
std::vector<uint8_t> ColumnStrips(const IndexedImage& picture, int strip_width);

}  // namespace content
