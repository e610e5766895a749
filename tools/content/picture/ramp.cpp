/*
 * Evaluates a ramp's stops at a position and spreads its palette entries evenly over 0..1.
 */
#include "tools/content/picture/ramp.h"

#include <stdexcept>

namespace content {

Rgb Ramp::At(double t) const {
  if (stops.empty()) throw std::logic_error("ramp " + name + " has no stops");
  if (t <= stops.front().at) return stops.front().colour;
  for (size_t i = 1; i < stops.size(); ++i) {
    // Of two stops at 0.5, exactly 0.5 takes the earlier colour and anything above starts from the
    // later.
    if (t <= stops[i].at) {
      double span = stops[i].at - stops[i - 1].at;
      double k = span > 0.0 ? (t - stops[i - 1].at) / span : 1.0;
      return Mix(stops[i - 1].colour, stops[i].colour, k);
    }
  }
  return stops.back().colour;
}

void PaintRamp(DacPalette& palette, const Ramp& ramp) {
  for (int i = 0; i < ramp.range.count; ++i) {
    // A single entry takes t = 0, as dividing by count - 1 would be 0/0.
    double t = ramp.range.count == 1 ? 0.0 : static_cast<double>(i) / (ramp.range.count - 1);
    SetDac(palette, ramp.range.first + i, ramp.At(t));
  }
}

}  // namespace content
