#include "tools/content/picture/lighting.h"

#include <algorithm>
#include <cmath>

#include "tools/content/picture/image_ops.h"

namespace content {
namespace {

Normal Normalized(Normal n) {
  double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  return len > 0.0 ? Normal{n.x / len, n.y / len, n.z / len} : Normal{};
}

double Dot(const Normal& a, const Normal& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

Image<double> BevelHeights(const Image<double>& coverage, double bevel) {
  Image<double> blurred = Blur(coverage, bevel);
  Image<double> out(coverage.width, coverage.height, 0.0);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    // Inside the shape, the blur is at least 0.5 at the edge and reaches 1
    // deep inside; stretch that to a rim from 0 to 1.
    double h = std::clamp((blurred.pixels[i] - 0.5) * 2.0, 0.0, 1.0);
    out.pixels[i] = coverage.pixels[i] > 0.0 ? std::sqrt(h) : 0.0;
  }
  return out;
}

Image<Normal> SurfaceNormals(const Image<double>& heights, double depth) {
  Image<Normal> out(heights.width, heights.height, Normal{});
  for (int y = 0; y < heights.height; ++y) {
    for (int x = 0; x < heights.width; ++x) {
      double h = heights.at(x, y);
      double dx = (heights.Get(x + 1, y, h) - heights.Get(x - 1, y, h)) * 0.5 * depth;
      double dy = (heights.Get(x, y + 1, h) - heights.Get(x, y - 1, h)) * 0.5 * depth;
      out.at(x, y) = Normalized(Normal{-dx, -dy, 1.0});
    }
  }
  return out;
}

double Diffuse(const Normal& n, const Light& light) {
  return light.ambient + light.diffuse * std::max(0.0, Dot(n, Normalized(light.direction)));
}

double Specular(const Normal& n, const Light& light) {
  // Blinn: the half vector between the light and the viewer (0, 0, 1).
  Normal l = Normalized(light.direction);
  Normal h = Normalized(Normal{l.x, l.y, l.z + 1.0});
  return light.specular * std::pow(std::max(0.0, Dot(n, h)), light.shininess);
}

}  // namespace content
