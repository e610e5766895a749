/*
 * Lays colours over a canvas, pixel by pixel or a layer at a time, and keeps track of which ramps
 * meet in a pixel.
 */
#include "tools/content/picture/canvas.h"

namespace content {

void Canvas::Blend(int x, int y, Rgb c, double alpha, int r) {
  if (!colour.Contains(x, y) || alpha <= 0.0) return;
  alpha = std::min(alpha, 1.0);
  colour.at(x, y) = Mix(colour.at(x, y), c, alpha);
  if (r == kNoRamp || r == ramp.at(x, y)) return;
  // The stronger side names the ramp: at 0.7 the old ramp moves beneath, at 0.3 the new one goes
  // there.
  if (alpha >= 0.5) {
    ramp_beneath.at(x, y) = ramp.at(x, y);
    ramp.at(x, y) = r;
  } else {
    ramp_beneath.at(x, y) = r;
  }
}

void Composite(Canvas& canvas, const Layer& layer, int left, int top) {
  for (int y = 0; y < layer.height(); ++y) {
    for (int x = 0; x < layer.width(); ++x) {
      canvas.Blend(left + x, top + y, layer.colour.at(x, y), layer.alpha.at(x, y), layer.ramp.at(x, y));
    }
  }
}

}  // namespace content
