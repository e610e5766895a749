// The card's sound as a 48,000 Hz stream: the DAC level held between its
// changes (zero-order hold), through the card's output low-pass filter
// (second order, 3.8 kHz), sampled at 96,000 Hz and decimated to 48,000 Hz
// by a short linear-phase low-pass (kDecimatorTaps taps, flat to well above
// the card's filter, closed above 24 kHz, where the 96 kHz stream would
// fold back).
//
// The filter is solved exactly for the held input: its state is carried
// across each interval of constant level in closed form, so a level change
// counts at its exact machine time, not at a grid point. Sample j of the
// 96 kHz stream is the filter's output at machine time j / 96,000 s; sample
// k of the 48 kHz stream belongs to machine time k / 48,000 s (the
// decimator is centred on input 2k). The result does not depend on how
// often the machine advances: the same level changes give the same samples,
// and the same bytes on every run.
//
// Delivery lags machine time by the decimator's look-ahead (kDecimatorTaps
// / 2 input samples, 0.16 ms) and a chunk (kChunk input samples); Finish
// delivers the rest.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "pc/core/time.h"
#include "pc/sound/sound_blaster.h"

namespace pc {

class AudioOutput {
 public:
  using Sink = std::function<void(const int16_t*, size_t)>;

  static constexpr int kOutputRate = 48000;
  static constexpr int kFilterRate = 96000;    // where the filter is sampled
  static constexpr double kFilterHz = 3800.0;  // the card's output low-pass
  static constexpr double kFilterQ = 0.70710678118654752;  // Butterworth
  static constexpr size_t kChunk = 960;        // 10 ms of 96 kHz input
  static constexpr int kDecimatorTaps = 31;

  explicit AudioOutput(Sink sink);
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Takes the level changes before t and renders the filter's output up to
  // t; full chunks go through the resampler to the sink.
  void RenderTo(Nanos t, std::deque<SoundBlaster::LevelChange>& changes);
  // The machine ends at t: delivers exactly the samples k with
  // k / 48,000 s < t. Nothing is delivered after.
  void Finish(Nanos t, std::deque<SoundBlaster::LevelChange>& changes);

  // Output samples that belong to machine times before t.
  static uint64_t SamplesBefore(Nanos t);

 private:
  struct Step {  // the filter's motion over a time h with the input held
    double m11, m12, m21, m22;
  };
  Step StepFor(double h) const;
  void Propagate(const Step& s);
  void RenderPoint(std::deque<SoundBlaster::LevelChange>& changes);
  // Delivers the output samples whose inputs are all rendered, up to limit.
  void Decimate(uint64_t limit);

  Sink sink_;
  double taps_[kDecimatorTaps];
  double alpha_, omega_d_, omega0_sq_;
  Step full_step_;

  // Filter state: output y (level units, 0 = silence, 1 = full scale),
  // its rate of change v (per second), the held input u.
  double y_ = 0, v_ = 0, u_ = 0;
  uint64_t point_ = 0;  // the next 96 kHz sample to render
  // Rendered 96 kHz samples from point history_begin_ on: what the
  // outputs not yet delivered still need.
  std::vector<double> history_;
  uint64_t history_begin_ = 0;
  size_t undelivered_points_ = 0;  // rendered since the last delivery
  std::vector<int16_t> out_;
  uint64_t delivered_ = 0;
  bool finished_ = false;
};

}  // namespace pc
