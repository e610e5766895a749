/*
 * Filters one sample per call, carrying two state values between calls, so samples must arrive in
 * order and each signal needs its own Filter.
 */
#include "tools/content/synth/filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

double Filter::Process(double x, double cutoff, double resonance, double rate) {
  if (type_ == FilterType::None) return x;
  // Staying below half the rate keeps the tangent finite and positive; at 8000 Hz the ceiling is
  // 3600.
  double fc = std::clamp(cutoff, 10.0, rate * 0.45);
  double g = std::tan(std::numbers::pi * fc / rate);
  // Resonance 0 is the flat (Butterworth) response.
  double k = std::numbers::sqrt2 * (1.0 - std::clamp(resonance, 0.0, 0.98));
  double a1 = 1.0 / (1.0 + g * (g + k));
  double a2 = g * a1;
  double a3 = g * a2;
  double v3 = x - ic2_;
  double v1 = a1 * ic1_ + a2 * v3;
  double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  switch (type_) {
    case FilterType::LowPass:
      return v2;
    case FilterType::HighPass:
      return x - k * v1 - v2;
    case FilterType::BandPass:
      return k * v1;  // unity gain at the centre
    case FilterType::None:
      break;
  }
  return x;
}

}  // namespace content
