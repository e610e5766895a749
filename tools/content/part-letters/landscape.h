// The first effect part's picture: a mountain lake under a blue sky, painted
// procedurally from a description and dithered into the palette's three
// ramps (greys, a warm ramp, the blue ramp that the colour flash lights).
//
//   picture width=344 shown=320 height=200
//   sky ramp=blue top=0.35 bottom=0.85 horizon=118 curve=1.2
//   clouds ramp=blue seed=4 scale=40 cover=0.52 strength=0.9 top=6 bottom=70
//   sun x=244 y=34 radius=8 glow=30
//   range ramp=grey seed=3 base=112 height=40 ... (mountains, far to near)
//   lake ramp=blue top=140 bottom=170 mirror=139
//   hills ramp=warm seed=9 base=166 height=12 ...
//
// Rows and columns count in picture pixels; levels (0..1) are positions
// along a ramp, from its first entry to its last.
#pragma once

#include <string>
#include <vector>

#include "tools/content/picture/image.h"
#include "tools/content/text/description.h"

namespace content {

// The ramps a landscape paints with, by name, in the order of `ramp ids`.
struct LandscapeRamps {
  std::vector<std::string> names;  // e.g. grey, warm, blue
  std::vector<int> counts;         // entries of each ramp
};

struct LandscapePaint {
  Image<double> position;  // entries along the pixel's ramp
  Image<int> ramp;         // index into LandscapeRamps::names, or kNoRamp
};

// Paints the statements in order. Columns from `shown` on are left without
// a ramp (colour 0).
LandscapePaint PaintLandscape(const std::vector<Statement>& statements, const LandscapeRamps& ramps);

}  // namespace content
