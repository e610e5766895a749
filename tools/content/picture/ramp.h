// A ramp: a run of palette entries whose colours follow stops along 0..1.
#pragma once

#include <string>
#include <vector>

#include "tools/content/glyph/coverage_colours.h"
#include "tools/content/picture/dac_palette.h"
#include "tools/content/picture/rgb.h"

namespace content {

struct ColourStop {
  double at = 0.0;  // 0..1
  Rgb colour;
};

struct Ramp {
  std::string name;
  ColourRange range;
  std::vector<ColourStop> stops;  // in rising order of `at`

  // The colour at t (0..1), straight between the stops around it.
  Rgb At(double t) const;
};

// Writes the ramp's colours into its entries of the palette.
void PaintRamp(DacPalette& palette, const Ramp& ramp);

}  // namespace content
