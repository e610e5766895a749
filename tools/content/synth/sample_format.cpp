/*
 * Level handling for finished sample blocks, done in place until the final conversion to bytes.
 */
#include "tools/content/synth/sample_format.h"

#include <algorithm>
#include <cmath>

namespace content {

double Peak(std::span<const double> x) {
  double peak = 0.0;
  for (double v : x) peak = std::max(peak, std::fabs(v));
  return peak;
}

void Normalize(std::vector<double>& x, double peak) {
  double p = Peak(x);
  // Silence would otherwise divide by zero.
  if (p <= 0.0) return;
  for (double& v : x) v *= peak / p;
}

void SoftClip(std::vector<double>& x, double drive) {
  Normalize(x, 1.0);
  // Drive must not be 0, since k is a divisor; RenderSong calls this only above 0.
  const double k = std::tanh(drive);
  for (double& v : x) v = std::tanh(drive * v) / k;
}

std::vector<uint8_t> ToUnsigned8(std::span<const double> x) {
  std::vector<uint8_t> out(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    // 0.5 gives 63.5, rounded to 64, so 192.
    out[i] = static_cast<uint8_t>(128 + std::lround(std::clamp(x[i], -1.0, 1.0) * 127.0));
  }
  return out;
}

}  // namespace content
