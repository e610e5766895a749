#include "tools/content/scene/floor_grid.h"

#include <algorithm>
#include <cmath>

namespace content {

void DrawFloorGrid(Canvas& canvas, const FloorGrid& f) {
  const double height = f.bottom + 1.0 - f.horizon;  // rows from the horizon to the bottom edge
  const double half = f.line_width / 2.0;
  for (int y = static_cast<int>(std::ceil(f.horizon)); y <= f.bottom && y < canvas.height(); ++y) {
    if (y < 0) continue;
    const double py = y + 0.5;
    const double rows = py - f.horizon;  // below the horizon
    const double depth = height / rows;  // 1 at the bottom edge
    const double nearness = (f.bottom + 1.0 - py) / height;  // 0 at the bottom, 1 at the horizon
    Rgb ground = f.ramp->At(f.ground_near + (f.ground_far - f.ground_near) * std::pow(nearness, 1.5));
    const double fade = std::clamp(rows / f.fade_rows, 0.0, 1.0);

    // The cross line nearest this row, measured on screen.
    double n = std::round((depth - 1.0 - f.depth_phase) / f.depth_spacing);
    double line_depth = 1.0 + f.depth_phase + n * f.depth_spacing;
    double cross = 0.0;
    if (line_depth > 0.0) {
      double line_y = f.horizon + height / line_depth;
      // Rows between neighbouring cross lines here; crowded lines fade.
      double gap = height * f.depth_spacing / (depth * depth);
      cross = std::clamp(half + 0.5 - std::fabs(py - line_y), 0.0, 1.0) * std::clamp((gap - 1.5) / 3.0, 0.0, 1.0);
    }
    // Rays: their spacing on this row shrinks towards the horizon.
    const double spacing = f.ray_spacing * rows / height;

    for (int x = 0; x < canvas.width(); ++x) {
      const double px = x + 0.5;
      double k = std::round((px - f.centre_x) / spacing);
      // Distance across the ray, which leans by k * ray_spacing / height.
      double lean = k * f.ray_spacing / height;
      double slant = std::sqrt(1.0 + lean * lean);
      double across = std::fabs(px - (f.centre_x + k * spacing)) / slant;
      // Rays fade where they would crowd together.
      double ray_fade = std::clamp((spacing / slant - 2.0) / 4.0, 0.0, 1.0);
      double ray = std::clamp(half + 0.5 - across, 0.0, 1.0) * ray_fade;
      double cover = std::max(cross, ray) * fade;
      Rgb c = Mix(ground, f.ramp->At(f.line), cover * (0.35 + 0.65 * std::pow(nearness, 0.25)));
      canvas.Blend(x, y, c, 1.0, f.ramp_id);
    }
  }
}

}  // namespace content
