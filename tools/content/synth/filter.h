// A state-variable filter (trapezoidal integration), stable while its cutoff
// moves from sample to sample.
#pragma once

namespace content {

enum class FilterType { None, LowPass, HighPass, BandPass };

class Filter {
 public:
  explicit Filter(FilterType type) : type_(type) {}
  // resonance 0 (a flat pass band) to just below 1 (ringing).
  double Process(double x, double cutoff, double resonance, double rate);

 private:
  FilterType type_;
  double ic1_ = 0.0;
  double ic2_ = 0.0;
};

}  // namespace content
