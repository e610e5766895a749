#include "pc/sound/audio_output.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace pc {

namespace {

// Machine time in thirds of a nanosecond: the 96 kHz and 48 kHz grids fall
// on whole numbers of them.
constexpr uint64_t kPointThirds = 31250;   // 1 / 96,000 s
constexpr uint64_t kOutputThirds = 62500;  // 1 / 48,000 s
constexpr double kThirdsPerSecond = 3e9;

constexpr int kHalf = AudioOutput::kDecimatorTaps / 2;
// The decimator's cut-off, between the card's band (3.8 kHz) and where the
// 96 kHz stream folds (24 kHz); Blackman window.
constexpr double kDecimatorCutoffHz = 14000.0;

// Below these the filter has come to rest on its input.
constexpr double kRestDeviation = 1e-12;
constexpr double kRestRate = 1e-7;

double LevelValue(uint8_t level) { return (int(level) - SoundBlaster::kSilentLevel) / 128.0; }

}  // namespace

AudioOutput::AudioOutput(Sink sink) : sink_(std::move(sink)) {
  const double omega0 = 2 * std::numbers::pi * kFilterHz;
  alpha_ = omega0 / (2 * kFilterQ);
  omega_d_ = omega0 * std::sqrt(1 - 1 / (4 * kFilterQ * kFilterQ));
  omega0_sq_ = omega0 * omega0;
  full_step_ = StepFor(kPointThirds / kThirdsPerSecond);

  // Windowed sinc, scaled to a gain of exactly 1 at DC.
  const double fc = kDecimatorCutoffHz / kFilterRate;
  double sum = 0;
  for (int i = 0; i < kDecimatorTaps; ++i) {
    const int n = i - kHalf;
    const double sinc = n == 0 ? 2 * fc : std::sin(2 * std::numbers::pi * fc * n) / (std::numbers::pi * n);
    const double x = 2 * std::numbers::pi * i / (kDecimatorTaps - 1);
    const double window = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x);
    taps_[i] = sinc * window;
    sum += taps_[i];
  }
  for (double& t : taps_) t /= sum;
  history_.reserve(kChunk + kDecimatorTaps + 2);
}

uint64_t AudioOutput::SamplesBefore(Nanos t) { return (3 * t + kOutputThirds - 1) / kOutputThirds; }

// The deviation d = y - u of an underdamped second-order low-pass from its
// held input u obeys d'' + 2 alpha d' + omega0^2 d = 0; over a time h:
//   d(h) = e^(-alpha h) (d cos(wd h) + (v + alpha d) / wd sin(wd h))
//   v(h) = e^(-alpha h) (v cos(wd h) - (omega0^2 d + alpha v) / wd sin(wd h))
AudioOutput::Step AudioOutput::StepFor(double h) const {
  const double e = std::exp(-alpha_ * h);
  const double c = std::cos(omega_d_ * h);
  const double s = std::sin(omega_d_ * h) / omega_d_;
  return {e * (c + alpha_ * s), e * s, -e * omega0_sq_ * s, e * (c - alpha_ * s)};
}

void AudioOutput::Propagate(const Step& s) {
  double d = y_ - u_;
  const double nd = s.m11 * d + s.m12 * v_;
  const double nv = s.m21 * d + s.m22 * v_;
  d = nd;
  v_ = nv;
  if (std::fabs(d) < kRestDeviation && std::fabs(v_) < kRestRate) d = v_ = 0;
  y_ = u_ + d;
}

void AudioOutput::RenderPoint(std::deque<SoundBlaster::LevelChange>& changes) {
  if (point_ > 0) {
    // From point - 1 to point, taking each level change at its time; a
    // change exactly at the point counts from the next interval on.
    const uint64_t begin = kPointThirds * (point_ - 1);
    const uint64_t end = begin + kPointThirds;
    uint64_t done = begin;
    while (!changes.empty() && 3 * changes.front().time < end) {
      const uint64_t at = std::max<uint64_t>(3 * changes.front().time, done);
      if (at > done) Propagate(StepFor((at - done) / kThirdsPerSecond));
      done = at;
      u_ = LevelValue(changes.front().level);
      changes.pop_front();
    }
    Propagate(done == begin ? full_step_ : StepFor((end - done) / kThirdsPerSecond));
  }
  history_.push_back(y_);
  ++point_;
  ++undelivered_points_;
}

void AudioOutput::RenderTo(Nanos t, std::deque<SoundBlaster::LevelChange>& changes) {
  if (finished_) return;
  while (kPointThirds * point_ <= 3 * t) {
    RenderPoint(changes);
    if (undelivered_points_ >= kChunk) Decimate(std::numeric_limits<uint64_t>::max());
  }
}

void AudioOutput::Finish(Nanos t, std::deque<SoundBlaster::LevelChange>& changes) {
  if (finished_) return;
  RenderTo(t, changes);
  const uint64_t total = SamplesBefore(t);
  // The decimator looks ahead: go on rendering (the level holds) until the
  // inputs of the last sample before t are there.
  while (total > 0 && point_ <= 2 * (total - 1) + kHalf) RenderPoint(changes);
  Decimate(total);
  finished_ = true;
}

void AudioOutput::Decimate(uint64_t limit) {
  undelivered_points_ = 0;
  out_.clear();
  // Output k takes inputs 2k - kHalf .. 2k + kHalf; those before 0 are
  // silence (the filter rests at 0 before the machine starts).
  for (uint64_t k = delivered_; k < limit && 2 * k + kHalf < point_; ++k) {
    double acc = 0;
    for (int i = 0; i < kDecimatorTaps; ++i) {
      const int64_t n = int64_t(2 * k) + i - kHalf;
      if (n >= int64_t(history_begin_)) acc += taps_[i] * history_[size_t(uint64_t(n) - history_begin_)];
    }
    const long v = std::lround(acc * 32768.0);
    out_.push_back(int16_t(std::clamp<long>(v, -32768, 32767)));
  }
  if (!out_.empty()) {
    sink_(out_.data(), out_.size());
    delivered_ += out_.size();
  }
  // Keep what the next output still needs.
  const uint64_t needed = 2 * delivered_ > kHalf ? 2 * delivered_ - kHalf : 0;
  if (needed > history_begin_) {
    const size_t drop = size_t(std::min<uint64_t>(needed - history_begin_, history_.size()));
    history_.erase(history_.begin(), history_.begin() + std::ptrdiff_t(drop));
    history_begin_ += drop;
  }
}

}  // namespace pc
