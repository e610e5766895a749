/*
 * Builds the note one sample at a time: sweep and vibrato bend the pitch, the oscillators and
 * noise are summed, and the sum passes through filter, drive and envelope in that order.
 * Oscillators, noise and filter are local to the call, so one note leaves no state behind for the
 * next.
 */
#include "tools/content/synth/note_renderer.h"

#include <cmath>
#include <numbers>

#include "tools/content/synth/noise.h"

namespace content {

std::vector<double> RenderNote(const Instrument& in, const Note& note, double rate) {
  size_t length = static_cast<size_t>(std::ceil(in.amp.Duration(note.gate) * rate));
  std::vector<double> out(length);
  Oscillator main(in.wave, in.pulse_width);
  Oscillator second(in.wave, in.pulse_width);
  Oscillator sub(Wave::Sine, 0.5);
  Noise noise(note.seed);
  Filter filter(in.filter);
  const double detune = std::pow(2.0, in.detune_cents / 1200.0);
  const bool tone = in.wave != Wave::Noise;
  const double noise_level = tone ? in.noise : 1.0;

  for (size_t i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / rate;
    double semitones = 0.0;
    if (in.sweep_time > 0.0) semitones += in.sweep_semitones * FallCurve(t / in.sweep_time);
    if (in.vibrato_semitones > 0.0 && t > in.vibrato_delay) {
      // Depth grows over 0.1 s, so 0.05 s after the delay it is half. The sine also counts from
      // the delay and starts at 0, so the pitch does not jump.
      double depth = in.vibrato_semitones * std::min(1.0, (t - in.vibrato_delay) / 0.1);
      semitones += depth * std::sin(2.0 * std::numbers::pi * in.vibrato_rate * (t - in.vibrato_delay));
    }
    double f = note.frequency * std::pow(2.0, semitones / 12.0);

    double v = 0.0;
    if (tone) {
      v = main.Next(f, rate);
      if (in.detune_cents != 0.0) v = 0.5 * (v + second.Next(f * detune, rate));
      if (in.sub > 0.0) v += in.sub * sub.Next(f * 0.5, rate);
    }
    if (noise_level > 0.0) v += noise_level * noise.Next();

    double cutoff = in.cutoff;
    if (in.filter_decay > 0.0) cutoff += in.filter_sweep * FallCurve(t / in.filter_decay);
    v = filter.Process(v, cutoff, in.resonance, rate);
    // Dividing by tanh(1 + drive) keeps an input of 1 at 1 for any drive.
    if (in.drive > 0.0) v = std::tanh(v * (1.0 + in.drive)) / std::tanh(1.0 + in.drive);

    out[i] = v * in.amp.Level(t, note.gate) * note.velocity * in.volume;
  }
  return out;
}

}  // namespace content
