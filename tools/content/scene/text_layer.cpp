/*
 * Renders text at four times canvas scale, shades it as a raised surface and reduces it to a layer
 * ready for compositing. Coverage gives the bevel heights, these give the normals, and the normals
 * light the colours. The reduced coverage is returned as well, since the outline and shadow are
 * built from it.
 */
#include "tools/content/scene/text_layer.h"

#include <algorithm>
#include <cmath>

#include "tools/content/picture/image_ops.h"

namespace content {
namespace {

constexpr int kSupersample = 4;

struct InkRows {
  int top = 0;
  int bottom = 0;
};

// Finds the first and last rows more than half covered, so faint edges do not stretch the colour
// span. Blank text falls back to the full height.
InkRows FindInkRows(const Image<double>& c) {
  InkRows rows{c.height, -1};
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      if (c.at(x, y) > 0.5) {
        rows.top = std::min(rows.top, y);
        rows.bottom = std::max(rows.bottom, y);
      }
  if (rows.bottom < rows.top) rows = {0, c.height - 1};
  return rows;
}

Rgb SpanColour(const RampSpan& s, double f) { return s.ramp->At(s.from + (s.to - s.from) * std::clamp(f, 0.0, 1.0)); }

}  // namespace

TextLayers MakeTextLayers(const FontFace& font, const std::string& text, const GlyphStyle& style,
                          const TextPlacement& place, const TextLook& look) {
  const int s = kSupersample;
  // Room above for capitals and accents, below for descenders and the rim.
  const int above = static_cast<int>(std::ceil(style.size * 1.05)) + 4;
  // Size 14 gives 19 rows above the baseline and 9 below, so 28 canvas rows or 112 fine ones.
  const int below = static_cast<int>(std::ceil(style.size * 0.3)) + 4;
  GlyphStyle big = style;
  big.size *= s;
  big.weight *= s;
  big.hinting = false;
  TextLayout layout{(above + below) * s, above * s, place.tracking * s, 4 * s};
  Coverage cov = RasterizeText(font, text, big, layout);
  // Whole canvas pixels wide.
  Image<double> hi(((cov.width + s - 1) / s) * s, cov.height, 0.0);
  for (int y = 0; y < cov.height; ++y)
    for (int x = 0; x < cov.width; ++x) hi.at(x, y) = cov.at(x, y) / 255.0;

  Image<double> heights = BevelHeights(hi, look.bevel * s);
  Image<Normal> normals = SurfaceNormals(heights, look.depth * s);
  InkRows ink = FindInkRows(hi);
  // At least 1, so ink a single row high does not divide by zero below.
  const double ink_height = std::max(1, ink.bottom - ink.top);

  Image<Rgb> colour(hi.width, hi.height, Rgb{});
  Image<double> lower(hi.width, hi.height, 0.0);  // 1 where the lower span shows
  for (int y = 0; y < hi.height; ++y) {
    for (int x = 0; x < hi.width; ++x) {
      if (hi.at(x, y) <= 0.0) continue;
      const Normal& n = normals.at(x, y);
      double v = (y - ink.top) / ink_height;
      Rgb c;
      if (look.chrome) {
        // The slope shifts the lookup position, which can leave 0..1; SpanColour clamps it. With
        // split 0.5, u = 0.75 is halfway down the lower span.
        double u = v + look.bend * n.y;
        if (u < look.split) {
          c = SpanColour(look.upper, u / look.split);
        } else {
          c = SpanColour(look.lower, (u - look.split) / (1.0 - look.split));
          lower.at(x, y) = 1.0;
        }
        c = c * (0.55 + 0.45 * Diffuse(n, look.light));
      } else {
        c = SpanColour(look.upper, v) * Diffuse(n, look.light);
      }
      double highlight = Specular(n, look.light);
      colour.at(x, y) = Clamp(Mix(c, Rgb{1.0, 1.0, 1.0}, std::min(1.0, highlight)));
    }
  }

  TextLayers out{Layer(hi.width / s, hi.height / s), 0, 0, Downsample(hi, s)};
  out.letters.alpha = out.coverage;
  // Weighted by coverage, so the uninked fine pixels do not tint the letters' edges.
  out.letters.colour = DownsampleWeighted(colour, hi, s);
  Image<double> lower_share = Downsample(lower, s);
  for (int y = 0; y < out.letters.height(); ++y) {
    for (int x = 0; x < out.letters.width(); ++x) {
      double a = out.coverage.at(x, y);
      // A canvas pixel can name only one ramp, so the lower one wins when it holds at least half
      // of the inked share.
      bool in_lower = look.chrome && a > 0.0 && lower_share.at(x, y) >= a / 2.0;
      out.letters.ramp.at(x, y) = in_lower ? look.lower.id : look.upper.id;
    }
  }
  out.left = static_cast<int>(std::lround(place.centre_x - out.letters.width() / 2.0));
  // The baseline lies this many rows below the layer's top, so top may be negative: baseline 16 at
  // size 14 gives -3.
  out.top = place.baseline - above;
  return out;
}

Layer OutlineLayer(const Image<double>& coverage, double width, double opacity) {
  Layer layer(coverage.width, coverage.height);
  Image<double> rim = Dilate(coverage, width);
  // Only alpha is written; colour and ramp stay as Layer sets them. The rim also fills the
  // letters' inside, which the letters then cover.
  for (size_t i = 0; i < rim.pixels.size(); ++i) layer.alpha.pixels[i] = rim.pixels[i] * opacity;
  return layer;
}

Layer ShadowLayer(const Image<double>& coverage, int dx, int dy, double blur, double opacity) {
  Layer layer(coverage.width, coverage.height);
  Image<double> shade = Blur(Shift(coverage, dx, dy), blur);
  for (size_t i = 0; i < shade.pixels.size(); ++i) layer.alpha.pixels[i] = std::min(1.0, shade.pixels[i] * opacity);
  return layer;
}

}  // namespace content
