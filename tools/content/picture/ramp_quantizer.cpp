/*
 * Maps canvas colours to palette indexes in two steps. Quantize projects each pixel that has a
 * ramp onto the line through that ramp's entries, tries the ramp beneath as well, and keeps the
 * nearer one. DitherPositions then rounds the fractional positions to whole entries, so both steps
 * must agree on which ramp a pixel uses.
 */
#include "tools/content/picture/ramp_quantizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content {
namespace {

// Thresholds 0..15: at position 2.25 only cells 12 to 15 round up, which is 4 of 16 pixels and
// keeps the mean.
constexpr double kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

struct Placement {
  double position = 0.0;
  double distance2 = 0.0;
};

Placement Place(Rgb c, const DacPalette& palette, ColourRange range) {
  Placement best{0.0, std::numeric_limits<double>::infinity()};
  for (int i = 0; i < range.count; ++i) {
    Rgb a = FromDac(palette, range.first + i);
    // The last entry has no successor and gets a zero segment, so it is tested as a point; this
    // also covers a range of one entry.
    Rgb d = i + 1 < range.count ? FromDac(palette, range.first + i + 1) - a : Rgb{};
    double len2 = Dot(d, d);
    double t = len2 > 0.0 ? std::clamp(Dot(c - a, d) / len2, 0.0, 1.0) : 0.0;
    Rgb off = a + d * t - c;
    double dist2 = Dot(off, off);
    if (dist2 < best.distance2) best = Placement{i + t, dist2};
  }
  return best;
}

}  // namespace

double RampPosition(Rgb c, const DacPalette& palette, ColourRange range) {
  return Place(c, palette, range).position;
}

IndexedImage DitherPositions(const Image<double>& positions, const Image<int>& ramp,
                             const std::vector<ColourRange>& ranges, Dither dither, uint8_t background) {
  IndexedImage out(positions.width, positions.height, background);
  // A copy, because diffusion adds error to pixels still to be visited.
  Image<double> p = positions;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      int r = ramp.at(x, y);
      if (r == kNoRamp) continue;
      const ColourRange range = ranges.at(static_cast<size_t>(r));
      double v = std::clamp(p.at(x, y), 0.0, range.count - 1.0);
      double step = 0.0;
      switch (dither) {
        case Dither::None:
          step = std::floor(v + 0.5);
          break;
        case Dither::Ordered:
          step = std::floor(v + (kBayer4[y & 3][x & 3] + 0.5) / 16.0);
          break;
        case Dither::Diffusion: {
          step = std::floor(v + 0.5);
          double error = v - step;
          auto spread = [&](int dx, int dy, double k) {
            // Positions on different ramps count different entries, so error stays within one
            // ramp; shares that would leave it or the image are dropped. At 2.25 the step is 2 and
            // the right neighbour gains 0.25 * 7/16, about 0.11.
            if (p.Contains(x + dx, y + dy) && ramp.at(x + dx, y + dy) == r) p.at(x + dx, y + dy) += error * k;
          };
          spread(1, 0, 7.0 / 16);
          spread(-1, 1, 3.0 / 16);
          spread(0, 1, 5.0 / 16);
          spread(1, 1, 1.0 / 16);
          break;
        }
      }
      step = std::clamp(step, 0.0, range.count - 1.0);
      out.at(x, y) = static_cast<uint8_t>(range.first + static_cast<int>(step));
    }
  }
  return out;
}

IndexedImage Quantize(const Canvas& canvas, const DacPalette& palette, const std::vector<ColourRange>& ranges,
                      Dither dither) {
  Image<double> positions(canvas.width(), canvas.height(), 0.0);
  Image<int> ramp = canvas.ramp;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      int r = ramp.at(x, y);
      if (r == kNoRamp) continue;
      Rgb c = canvas.colour.at(x, y);
      Placement best = Place(c, palette, ranges.at(static_cast<size_t>(r)));
      int beneath = canvas.ramp_beneath.at(x, y);
      if (beneath != kNoRamp && beneath != r) {
        Placement other = Place(c, palette, ranges.at(static_cast<size_t>(beneath)));
        if (other.distance2 < best.distance2) {
          best = other;
          // Ramp and position change together, or the position would be looked up in the wrong
          // range.
          ramp.at(x, y) = beneath;
        }
      }
      positions.at(x, y) = best.position;
    }
  }
  return DitherPositions(positions, ramp, ranges, dither);
}

}  // namespace content
