/*
 * Filters and scales images of numbers, such as coverage turned into 0..1 opacity. Every function
 * returns a new image and leaves its input alone. Blurring repeats the edge pixels outwards, while
 * dilating and shifting take everything outside as 0.
 */
#include "tools/content/picture/image_ops.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace content {
namespace {

// A running box sum along rows (horizontal) or columns, clamped at the edges.
Image<double> BoxPass(const Image<double>& in, int r, bool horizontal) {
  Image<double> out(in.width, in.height, 0.0);
  const int n = horizontal ? in.width : in.height;
  const int lines = horizontal ? in.height : in.width;
  auto get = [&](int line, int i) {
    i = std::clamp(i, 0, n - 1);
    return horizontal ? in.at(i, line) : in.at(line, i);
  };
  for (int line = 0; line < lines; ++line) {
    double sum = 0.0;
    // The first sum reaches left of the line, where the first value is repeated. For r = 1 and the
    // values 0, 3, 6 it is 0 + 0 + 3, giving 1; the window then slides to give 3 and 5.
    for (int i = -r; i <= r; ++i) sum += get(line, i);
    for (int i = 0; i < n; ++i) {
      (horizontal ? out.at(i, line) : out.at(line, i)) = sum / (2 * r + 1);
      // Adds the value that enters the window and drops the one that leaves, so the cost does not
      // grow with r.
      sum += get(line, i + r + 1) - get(line, i - r);
    }
  }
  return out;
}

}  // namespace

Image<double> ToUnit(const Coverage& coverage) {
  Image<double> out(coverage.width, coverage.height, 0.0);
  for (size_t i = 0; i < coverage.pixels.size(); ++i) out.pixels[i] = coverage.pixels[i] / 255.0;
  return out;
}

Image<double> Blur(const Image<double>& image, double radius) {
  // Three boxes of width w = 2r + 1 blur like a Gaussian of sigma
  // sqrt((w^2 - 1) / 4).
  double w = std::sqrt(4.0 * radius * radius + 1.0);
  // The box width must be odd, so the radius is rounded: radius 2 gives w = 4.12 and r = 2, five
  // pixels. Below a radius of about 0.87, r is 0 and the image comes back unchanged.
  int r = std::max(0, static_cast<int>(std::lround((w - 1.0) / 2.0)));
  if (r == 0) return image;
  Image<double> out = image;
  for (int pass = 0; pass < 3; ++pass) out = BoxPass(BoxPass(out, r, true), r, false);
  return out;
}

Image<double> Dilate(const Image<double>& image, double radius) {
  Image<double> out(image.width, image.height, 0.0);
  const int r = static_cast<int>(std::ceil(radius));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      double best = 0.0;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
          if (d > radius + 0.5) continue;
          // A soft rim: the outermost half pixel counts in part.
          double k = std::clamp(radius + 0.5 - d, 0.0, 1.0);
          // Takes the strongest neighbour and not a sum, so values never rise above the input's.
          // With radius 1, a lone pixel of 1.0 gives 0.5 to its side neighbours and about 0.09 to
          // the diagonal ones.
          best = std::max(best, image.Get(x + dx, y + dy) * k);
        }
      }
      out.at(x, y) = best;
    }
  }
  return out;
}

Image<double> Shift(const Image<double>& image, int dx, int dy) {
  Image<double> out(image.width, image.height, 0.0);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) out.at(x, y) = image.Get(x - dx, y - dy);
  return out;
}

Image<double> Downsample(const Image<double>& image, int factor) {
  if (factor < 1 || image.width % factor || image.height % factor) {
    throw std::invalid_argument("Downsample: the factor must divide the size");
  }
  Image<double> out(image.width / factor, image.height / factor, 0.0);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) out.at(x / factor, y / factor) += image.at(x, y);
  // Each output pixel has summed factor * factor inputs, 16 for a factor of 4, and becomes their
  // mean.
  for (double& v : out.pixels) v /= factor * factor;
  return out;
}

// Averages colours by weight, so a pixel of weight 0 does not tint the result: red at 0.5 beside
// black at 0 stays pure red.
Image<Rgb> DownsampleWeighted(const Image<Rgb>& c, const Image<double>& weight, int factor) {
  if (factor < 1 || c.width % factor || c.height % factor || c.width != weight.width ||
      c.height != weight.height) {
    throw std::invalid_argument("DownsampleWeighted: sizes do not fit");
  }
  Image<Rgb> sum(c.width / factor, c.height / factor, Rgb{});
  Image<double> total(c.width / factor, c.height / factor, 0.0);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      sum.at(x / factor, y / factor) = sum.at(x / factor, y / factor) + c.at(x, y) * weight.at(x, y);
      total.at(x / factor, y / factor) += weight.at(x, y);
    }
  }
  for (size_t i = 0; i < sum.pixels.size(); ++i) {
    // A block without any weight keeps the default colour, since there is nothing to divide by.
    if (total.pixels[i] > 0.0) sum.pixels[i] = sum.pixels[i] * (1.0 / total.pixels[i]);
  }
  return sum;
}

}  // namespace content
