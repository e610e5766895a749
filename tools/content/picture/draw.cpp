/*
 * Draws gradients, glows, lines and discs straight onto a canvas. All but the glow go through
 * Canvas::Blend, which drops pixels outside the canvas and updates ramps; the glow adds to the
 * colours directly.
 */
#include "tools/content/picture/draw.h"

#include <algorithm>
#include <cmath>

namespace content {

void FillRows(Canvas& canvas, int top, int bottom, const Ramp& ramp, int ramp_id, double t_top,
              double t_bottom, double curve) {
  for (int y = std::max(top, 0); y <= std::min(bottom, canvas.height() - 1); ++y) {
    // Measured from the unclipped top, so a gradient that starts above the canvas keeps its shape.
    // From -10 to 10, row 0 has f = 0.5, and curve 2 makes that 0.25.
    double f = bottom > top ? static_cast<double>(y - top) / (bottom - top) : 0.0;
    Rgb c = ramp.At(t_top + (t_bottom - t_top) * std::pow(f, curve));
    for (int x = 0; x < canvas.width(); ++x) canvas.Blend(x, y, c, 1.0, ramp_id);
  }
}

void AddGlow(Canvas& canvas, double cx, double cy, double rx, double ry, Rgb colour, double strength) {
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      double dx = (x + 0.5 - cx) / rx;
      double dy = (y + 0.5 - cy) / ry;
      double k = strength * std::exp(-(dx * dx + dy * dy));
      if (k < 1e-4) continue;
      canvas.colour.at(x, y) = Clamp(canvas.colour.at(x, y) + colour * k);
    }
  }
}

void DrawLine(Canvas& canvas, double x0, double y0, double x1, double y1, double width, Rgb colour,
              double opacity, int ramp_id) {
  const double half = width / 2.0;
  const double dx = x1 - x0, dy = y1 - y0;
  const double len2 = dx * dx + dy * dy;
  int left = static_cast<int>(std::floor(std::min(x0, x1) - half - 1));
  int right = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
  int top = static_cast<int>(std::floor(std::min(y0, y1) - half - 1));
  int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      double px = x + 0.5, py = y + 0.5;
      // The nearest point of the segment, held between its ends, which gives round caps. A line of
      // no length uses its start point and avoids dividing by 0.
      double t = len2 > 0.0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0) : 0.0;
      double d = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
      // The edge fades over one pixel: with half = 1, distance 0.5 covers fully, 1.0 by half and
      // 1.5 not at all.
      double cover = std::clamp(half + 0.5 - d, 0.0, 1.0);
      canvas.Blend(x, y, colour, cover * opacity, ramp_id);
    }
  }
}

void FillDisc(Canvas& canvas, double cx, double cy, double radius, Rgb colour, double opacity, int ramp_id) {
  // A line without length is a disc around its point.
  DrawLine(canvas, cx, cy, cx, cy, 2.0 * radius, colour, opacity, ramp_id);
}

}  // namespace content
