/*
 * Each call turns the current phase, kept in 0..1, into one sample and then moves the phase on by
 * frequency / rate. Jumps in the waveform are smoothed by a correction that is nonzero only within
 * one sample of the edge.
 */
#include "tools/content/synth/oscillator.h"

#include <cmath>
#include <numbers>

namespace content {
namespace {

// The residual that rounds off a unit step at phase 0 over one sample.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Wrap(double x) { return x - std::floor(x); }

}  // namespace

double Oscillator::Next(double frequency, double rate) {
  double dt = std::min(frequency / rate, 0.5);
  double t = phase_;
  double v = 0.0;
  switch (wave_) {
    case Wave::Sine:
      v = std::sin(2.0 * std::numbers::pi * t);
      break;
    case Wave::Triangle:
      v = 1.0 - 4.0 * std::fabs(t - 0.5);
      break;
    case Wave::Saw:
      // At phase 0 the residual is -1, so the sample is 0, midway through the jump.
      v = 2.0 * t - 1.0 - PolyBlep(t, dt);
      break;
    case Wave::Square:
    case Wave::Pulse: {
      double w = wave_ == Wave::Square ? 0.5 : width_;
      v = (t < w ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(Wrap(t + 1.0 - w), dt);
      // With w = 0.25 the mean is 0.25 - 0.75 = -0.5, and this adds 0.5.
      v += 1.0 - 2.0 * w;  // no DC for narrow pulses
      break;
    }
    case Wave::Noise:
      break;
  }
  phase_ = Wrap(phase_ + dt);
  return v;
}

}  // namespace content
