// A picture being drawn: a colour for every pixel and the ramp (colour
// range) that the pixel is to be shown in once it is quantized. Where an
// edge blends two layers, the pixel also remembers the ramp beneath, and the
// quantizer takes whichever of the two holds the blended colour better.
#pragma once

#include "tools/content/picture/image.h"
#include "tools/content/picture/rgb.h"

namespace content {

constexpr int kNoRamp = -1;  // shown as colour 0

struct Canvas {
  Image<Rgb> colour;
  Image<int> ramp;
  Image<int> ramp_beneath;

  Canvas(int width, int height)
      : colour(width, height, Rgb{}), ramp(width, height, kNoRamp), ramp_beneath(width, height, kNoRamp) {}
  int width() const { return colour.width; }
  int height() const { return colour.height; }

  // Lays `c` over pixel (x, y) with opacity `alpha`; `r` is the ramp the
  // layer's colours belong to, or kNoRamp for a dark or neutral layer that
  // leaves the pixel's ramp as it is.
  void Blend(int x, int y, Rgb c, double alpha, int r);
};

// Something drawn apart and then laid over a canvas: straight (not
// premultiplied) colour, opacity, and each pixel's ramp.
struct Layer {
  Image<Rgb> colour;
  Image<double> alpha;
  Image<int> ramp;

  Layer(int width, int height)
      : colour(width, height, Rgb{}), alpha(width, height, 0.0), ramp(width, height, kNoRamp) {}
  int width() const { return colour.width; }
  int height() const { return colour.height; }
};

// The layer's top-left pixel goes to (left, top); parts outside are cut off.
void Composite(Canvas& canvas, const Layer& layer, int left, int top);

}  // namespace content
