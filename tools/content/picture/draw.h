// Procedural drawing on a canvas: gradients, glows, lines and discs, each
// with anti-aliased edges.
#pragma once

#include "tools/content/picture/canvas.h"
#include "tools/content/picture/ramp.h"

namespace content {

// Rows top..bottom (inclusive) filled opaquely with the ramp's colours from
// t_top to t_bottom; curve > 1 keeps the start's colour longer.
void FillRows(Canvas& canvas, int top, int bottom, const Ramp& ramp, int ramp_id, double t_top,
              double t_bottom, double curve);

// Light added around (cx, cy), falling off over an ellipse of radii rx, ry
// (Gaussian); the pixels keep their ramps.
void AddGlow(Canvas& canvas, double cx, double cy, double rx, double ry, Rgb colour, double strength);

// A straight line of `width` pixels between two points (pixel centres at
// .5), laid over the canvas with the given opacity.
void DrawLine(Canvas& canvas, double x0, double y0, double x1, double y1, double width, Rgb colour,
              double opacity, int ramp_id);

void FillDisc(Canvas& canvas, double cx, double cy, double radius, Rgb colour, double opacity, int ramp_id);

}  // namespace content
