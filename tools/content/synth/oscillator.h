// Band-limited oscillators (PolyBLEP edges for saw, square and pulse), so
// that notes stay clean at the show's low sample rates.
#pragma once

namespace content {

enum class Wave { Sine, Triangle, Saw, Square, Pulse, Noise };

class Oscillator {
 public:
  Oscillator(Wave wave, double pulse_width) : wave_(wave), width_(pulse_width) {}
  // One sample in [-1, 1] at the given frequency, then the phase advances.
  // Noise is not made here (see Noise).
  double Next(double frequency, double rate);

 private:
  Wave wave_;
  double width_;
  double phase_ = 0.0;
};

}  // namespace content
