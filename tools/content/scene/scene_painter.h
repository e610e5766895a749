// Pictures described as data: elements painted in order onto a canvas that
// covers rows `top` to `top + rows - 1` of the picture, then quantized into
// the palette's ramps. Rows outside the canvas are colour 0.
//
//   picture width=320 height=200 top=126 rows=72 dither=ordered
//   sky ramp=sky from=0 to=41 start=0 end=1 curve=2
//   glow x=160 y=42 rx=140 ry=5 colour=#ff8040 strength=0.4
//   stars ramp=star from=0 to=24 count=40 seed=3
//   floor ramp=grid horizon=42 bottom=71 ...
//   line ramp=gold from=40,57 to=120,57 width=1 level=0.8 opacity=1
//   text "KALVORENDIUM" font=DejaVuSansCondensed-Bold.ttf size=40 x=160 baseline=44
//        style=chrome ramps=chrome_sky,chrome_ground outline=1.5 shadow=2,2
//
// Canvas coordinates: rows count from the canvas's top row.
#pragma once

#include <string>
#include <vector>

#include "tools/content/picture/image.h"
#include "tools/content/picture/palette_design.h"
#include "tools/content/text/description.h"

namespace content {

IndexedImage PaintScene(const std::vector<Statement>& statements, const PaletteDesign& palette,
                        const std::string& font_dir);

}  // namespace content
