// A floor in perspective below a horizon: a ground that darkens towards the
// viewer, crossed by lines across the view at equal depth steps and by rays
// that meet on the horizon.
#pragma once

#include "tools/content/picture/canvas.h"
#include "tools/content/picture/ramp.h"

namespace content {

struct FloorGrid {
  const Ramp* ramp = nullptr;
  int ramp_id = kNoRamp;
  double horizon = 0.0;  // canvas row of the horizon
  int bottom = 0;        // last canvas row of the floor
  double centre_x = 0.0;  // where the rays meet
  double ground_far = 0.3;   // ramp position of the ground at the horizon
  double ground_near = 0.0;  // ...and at the bottom row
  double line = 1.0;         // ramp position of the lines
  double line_width = 1.0;   // pixels
  double ray_spacing = 24.0;  // pixels between rays on the bottom row
  double depth_spacing = 0.5;  // depth between cross lines; the bottom row is depth 1
  double depth_phase = 0.0;    // depth of the first cross line past 1
  double fade_rows = 8.0;      // the lines fade in over this many rows below the horizon
};

void DrawFloorGrid(Canvas& canvas, const FloorGrid& floor);

}  // namespace content
