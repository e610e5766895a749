/*
 * Reorders a picture's pixels into strips, with no padding and no byte dropped, so the output has
 * one byte per pixel.
 */
#include "tools/content/glyph/plane_strips.h"

#include <stdexcept>

namespace content {

std::vector<uint8_t> PlaneStrips(const IndexedImage& picture) {
  std::vector<uint8_t> out;
  out.reserve(picture.pixels.size());
  for (int s = 0; s < 4; ++s) {
    for (int y = 0; y < picture.height; ++y) {
      // Strips may differ in width: 14 columns split into 4, 4, 3 and 3.
      for (int x = s; x < picture.width; x += 4) out.push_back(picture.at(x, y));
    }
  }
  return out;
}

std::vector<uint8_t> ColumnStrips(const IndexedImage& picture, int strip_width) {
  // The lower bound is tested first, which keeps the % from dividing by zero.
  if (strip_width < 1 || picture.width % strip_width != 0) {
    throw std::invalid_argument("ColumnStrips: the width must be a whole number of strips");
  }
  std::vector<uint8_t> out;
  out.reserve(picture.pixels.size());
  for (int left = 0; left < picture.width; left += strip_width) {
    for (int y = 0; y < picture.height; ++y) {
      for (int x = left; x < left + strip_width; ++x) out.push_back(picture.at(x, y));
    }
  }
  return out;
}

}  // namespace content
