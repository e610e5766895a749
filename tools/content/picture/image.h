// A width x height grid of values, row by row. Image<uint8_t> serves both as
// a coverage bitmap (0 = none, 255 = full) and as an indexed picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

template <typename T>
struct Image {
  int width = 0;
  int height = 0;
  std::vector<T> pixels;

  Image() = default;
  Image(int w, int h, T fill = T{}) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  T& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const T& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // The value at (x, y), or `outside` beyond the edges.
  T Get(int x, int y, T outside = T{}) const { return Contains(x, y) ? at(x, y) : outside; }
};

using Coverage = Image<uint8_t>;
using IndexedImage = Image<uint8_t>;

}  // namespace content
