// Anti-aliased coverage into a range of colours: the range runs from the
// shade nearest the background (first) to full ink (first + count - 1), and
// coverage is quantized into count + 1 levels of which the lowest is the
// background.
#pragma once

#include <cstdint>

#include "tools/content/picture/image.h"

namespace content {

struct ColourRange {
  int first = 0;
  int count = 1;
  int last() const { return first + count - 1; }
};

uint8_t CoverageColour(uint8_t coverage, ColourRange range, uint8_t background = 0);
IndexedImage MapCoverage(const Coverage& coverage, ColourRange range, uint8_t background = 0);

}  // namespace content
