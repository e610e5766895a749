// The wide logo painted from its description: chrome lettering extruded
// into lit sides, a horizon line behind it, glints and faint stars, all on
// the black of colour 0, then quantized into the palette's ramps.
//
//   logo width=720 rows=100 dither=ordered
//   stars ramp=star count=40 seed=5
//   horizon ramp=horizon y=50 thickness=2 fade=60
//   text "KALVORENDIUM" font=DejaVuSansCondensed-Bold.ttf size=80 x=360
//        baseline=72 tracking=2 ramps=chrome_sky,chrome_ground
//        side=side extrude=6,5 outline=1.5 bevel=2 depth=4
//   glint ramp=glint x=30 y=12 size=8
//
// Rows count from the logo's top row; the result has `rows` rows.
#pragma once

#include <string>
#include <vector>

#include "tools/content/picture/image.h"
#include "tools/content/picture/palette_design.h"
#include "tools/content/text/description.h"

namespace content {

IndexedImage PaintLogo(const std::vector<Statement>& statements, const PaletteDesign& palette,
                       const std::string& font_dir);

}  // namespace content
