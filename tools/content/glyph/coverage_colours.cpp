/*
 * Rounds coverage to evenly spaced levels and turns them into colour indices, one pixel at a time.
 */
#include "tools/content/glyph/coverage_colours.h"

#include <cmath>
#include <stdexcept>

namespace content {

uint8_t CoverageColour(uint8_t coverage, ColourRange range, uint8_t background) {
  if (range.count < 1 || range.first < 0 || range.last() > 255) {
    throw std::invalid_argument("a colour range lies within 0..255 and is not empty");
  }
  // For first 168 and count 22, coverage 5 gives 0.43 and the background, 6 gives 0.52 and colour
  // 168, 255 gives level 22 and colour 189.
  long level = std::lround(coverage / 255.0 * range.count);
  if (level == 0) return background;
  return static_cast<uint8_t>(range.first + level - 1);
}

IndexedImage MapCoverage(const Coverage& coverage, ColourRange range, uint8_t background) {
  IndexedImage out(coverage.width, coverage.height, background);
  for (size_t i = 0; i < coverage.pixels.size(); ++i) {
    out.pixels[i] = CoverageColour(coverage.pixels[i], range, background);
  }
  return out;
}

}  // namespace content
