// Lettering drawn as a lit, raised surface, supersampled for smooth edges:
//
// - chrome: two ramps, the upper part of the letters mirroring a sky and
//   the lower part a ground, the line between them bent by the surface;
// - metal: one ramp running down the letters, lit from the upper left.
//
// Both carry a bevel and a specular highlight; outline and shadow are
// separate dark layers laid under the letters.
#pragma once

#include <string>

#include "tools/content/glyph/glyph_rasterizer.h"
#include "tools/content/picture/canvas.h"
#include "tools/content/picture/lighting.h"
#include "tools/content/picture/ramp.h"

namespace content {

struct RampSpan {
  const Ramp* ramp = nullptr;
  int id = kNoRamp;
  double from = 0.0;  // ramp position at the top of the span
  double to = 1.0;    // ...and at its bottom
};

struct TextLook {
  bool chrome = false;
  RampSpan upper;      // chrome: the sky half; metal: the whole letter
  RampSpan lower;      // chrome: the ground half
  double split = 0.5;  // chrome: where the halves meet, 0 (top) .. 1 (baseline)
  double bend = 0.35;  // chrome: how far the surface moves the meeting line
  double bevel = 1.5;  // pixels
  double depth = 3.0;  // pixels
  Light light;
};

struct TextPlacement {
  double centre_x = 0.0;  // canvas column of the text's middle
  int baseline = 0;       // canvas row of the baseline
  double tracking = 0.0;
};

struct TextLayers {
  Layer letters;
  int left = 0;
  int top = 0;
  Image<double> coverage;  // the letters' coverage at canvas scale
};

TextLayers MakeTextLayers(const FontFace& font, const std::string& text, const GlyphStyle& style,
                          const TextPlacement& place, const TextLook& look);

// A dark rim of `width` pixels round the coverage, and a soft shadow moved by
// (dx, dy) and blurred over `blur` pixels; both as opaque as `opacity`.
Layer OutlineLayer(const Image<double>& coverage, double width, double opacity);
Layer ShadowLayer(const Image<double>& coverage, int dx, int dy, double blur, double opacity);

}  // namespace content
