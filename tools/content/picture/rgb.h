// A colour with red, green and blue in 0..1.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace content {

// Arithmetic leaves channels unclamped, so sums and differences may fall outside 0..1 until Clamp
// is applied.
struct Rgb {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;

  friend Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
  friend Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
  friend Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
  friend Rgb operator*(double k, Rgb a) { return a * k; }
  friend Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
  friend bool operator==(Rgb a, Rgb b) = default;
};

// t = 0 gives a and t = 1 gives b; t outside 0..1 extrapolates.
inline Rgb Mix(Rgb a, Rgb b, double t) { return a + (b - a) * t; }
inline double Dot(Rgb a, Rgb b) { return a.r * b.r + a.g * b.g + a.b * b.b; }
inline Rgb Clamp(Rgb c) {
  return {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0)};
}

// "#rrggbb" (8-bit hex channels).
inline Rgb ParseRgb(const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#') throw std::invalid_argument("not a colour: '" + hex + "'");
  size_t used = 0;
  unsigned long v = std::stoul(hex.substr(1), &used, 16);
  // stoul stops at the first character that is not a hex digit: "12zz34" uses 2 of 6 and is
  // refused. With no leading digit it throws invalid_argument itself.
  if (used != 6) throw std::invalid_argument("not a colour: '" + hex + "'");
  // "#5a1a6e" has red 0x5a = 90, giving 90/255, about 0.353.
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

}  // namespace content
