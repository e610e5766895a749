// Count, mean, spread and extremes of a series of values, kept as they come
// (Welford's method): the front end's timing figures.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace host {

class RunningStats {
 public:
  void Add(double x) {
    ++count_;
    double d = x - mean_;
    mean_ += d / double(count_);
    m2_ += d * (x - mean_);
    min_ = std::min(min_, x);
    max_ = std::max(max_, x);
  }

  uint64_t count() const { return count_; }
  double mean() const { return mean_; }
  double stddev() const { return count_ > 1 ? std::sqrt(m2_ / double(count_ - 1)) : 0.0; }
  double min() const { return count_ ? min_ : 0.0; }
  double max() const { return count_ ? max_ : 0.0; }

 private:
  uint64_t count_ = 0;
  double mean_ = 0, m2_ = 0;
  double min_ = std::numeric_limits<double>::infinity();
  double max_ = -std::numeric_limits<double>::infinity();
};

}  // namespace host
