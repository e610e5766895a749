// From a drawn canvas to palette indexes: each pixel's colour is placed on
// its ramp (the nearest point of the line through the ramp's palette
// entries) and dithered between the two entries around that point.
#pragma once

#include <vector>

#include "tools/content/glyph/coverage_colours.h"
#include "tools/content/picture/canvas.h"
#include "tools/content/picture/dac_palette.h"

namespace content {

enum class Dither {
  None,       // the nearest entry
  Ordered,    // a 4x4 Bayer pattern: calm, repeats well
  Diffusion,  // Floyd-Steinberg within each ramp: the finest gradations
};

// Where `c` lies on a range of the palette: 0 at its first entry, count - 1
// at its last, fractions between neighbours.
double RampPosition(Rgb c, const DacPalette& palette, ColourRange range);

// Dithers positions (as RampPosition gives them) into each pixel's range;
// pixels whose range index is kNoRamp become `background`.
IndexedImage DitherPositions(const Image<double>& positions, const Image<int>& ramp,
                             const std::vector<ColourRange>& ranges, Dither dither, uint8_t background = 0);

// `ranges[i]` is the colour range of ramp id i on the canvas.
IndexedImage Quantize(const Canvas& canvas, const DacPalette& palette, const std::vector<ColourRange>& ranges,
                      Dither dither);

}  // namespace content
