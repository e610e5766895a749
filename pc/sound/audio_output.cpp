#include "pc/sound/audio_output.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

namespace pc {

namespace {

// Machine time in thirds of a nanosecond: the 96 kHz and 48 kHz grids fall
// on whole numbers of them.
constexpr uint64_t kPointThirds = 31250;   // 1 / 96,000 s
constexpr uint64_t kOutputThirds = 62500;  // 1 / 48,000 s
constexpr double kThirdsPerSecond = 3e9;

constexpr int kConverter = SRC_SINC_MEDIUM_QUALITY;
constexpr double kRatio = double(AudioOutput::kOutputRate) / AudioOutput::kFilterRate;

// Below these the filter has come to rest on its input.
constexpr double kRestDeviation = 1e-12;
constexpr double kRestRate = 1e-7;

double LevelValue(uint8_t level) { return (int(level) - SoundBlaster::kSilentLevel) / 128.0; }

}  // namespace

AudioOutput::AudioOutput(Sink sink) : sink_(std::move(sink)) {
  int error = 0;
  src_ = src_new(kConverter, 1, &error);
  if (!src_) throw std::runtime_error(std::string("libsamplerate: ") + src_strerror(error));
  const double omega0 = 2 * std::numbers::pi * kFilterHz;
  alpha_ = omega0 / (2 * kFilterQ);
  omega_d_ = omega0 * std::sqrt(1 - 1 / (4 * kFilterQ * kFilterQ));
  omega0_sq_ = omega0 * omega0;
  full_step_ = StepFor(kPointThirds / kThirdsPerSecond);
  pending_.reserve(kChunk);
}

AudioOutput::~AudioOutput() { src_delete(src_); }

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
  pending_.push_back(float(y_));
  ++point_;
}

void AudioOutput::RenderTo(Nanos t, std::deque<SoundBlaster::LevelChange>& changes) {
  if (finished_) return;
  while (kPointThirds * point_ <= 3 * t) {
    RenderPoint(changes);
    if (pending_.size() >= kChunk) Resample(std::numeric_limits<uint64_t>::max());
  }
}

void AudioOutput::Finish(Nanos t, std::deque<SoundBlaster::LevelChange>& changes) {
  if (finished_) return;
  RenderTo(t, changes);
  const uint64_t total = SamplesBefore(t);
  // The resampler looks ahead: go on rendering (the level holds) until the
  // last sample before t has come out.
  while (delivered_ < total) {
    while (pending_.size() < kChunk) RenderPoint(changes);
    Resample(total);
  }
  finished_ = true;
}

void AudioOutput::Resample(uint64_t limit) {
  size_t used = 0;
  resampled_.resize(pending_.size() / 2 + 64);
  while (used < pending_.size()) {
    SRC_DATA data{};
    data.data_in = pending_.data() + used;
    data.input_frames = long(pending_.size() - used);
    data.data_out = resampled_.data();
    data.output_frames = long(resampled_.size());
    data.src_ratio = kRatio;
    data.end_of_input = 0;
    if (int error = src_process(src_, &data)) {
      throw std::runtime_error(std::string("libsamplerate: ") + src_strerror(error));
    }
    used += size_t(data.input_frames_used);
    const uint64_t room = limit > delivered_ ? limit - delivered_ : 0;
    const size_t n = size_t(std::min<uint64_t>(uint64_t(data.output_frames_gen), room));
    if (n > 0) {
      out_.resize(n);
      for (size_t i = 0; i < n; ++i) {
        const long v = std::lround(double(resampled_[i]) * 32768.0);
        out_[i] = int16_t(std::clamp<long>(v, -32768, 32767));
      }
      sink_(out_.data(), n);
      delivered_ += n;
    }
    if (data.input_frames_used == 0 && data.output_frames_gen == 0) break;
  }
  pending_.clear();
}

}  // namespace pc
