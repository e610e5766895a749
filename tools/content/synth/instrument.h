// The sound of one instrument: oscillators and noise, pitch sweep and
// vibrato, a filter with its own decaying sweep, drive and level.
#pragma once

#include "tools/content/synth/envelope.h"
#include "tools/content/synth/filter.h"
#include "tools/content/synth/oscillator.h"

namespace content {

struct Instrument {
  Wave wave = Wave::Saw;
  double pulse_width = 0.5;
  double detune_cents = 0.0;  // a second oscillator this far above; 0 = none
  double sub = 0.0;           // a sine an octave below, this loud
  double noise = 0.0;         // white noise, this loud
  double pitch = 0.0;         // Hz, for hits written as "x"

  double sweep_semitones = 0.0;  // the pitch starts this far above the note...
  double sweep_time = 0.0;       // ...and falls to it over this many seconds
  double vibrato_semitones = 0.0;
  double vibrato_rate = 5.0;  // Hz
  double vibrato_delay = 0.0;  // seconds before vibrato sets in

  Envelope amp;

  FilterType filter = FilterType::None;
  double cutoff = 2000.0;     // Hz
  double resonance = 0.0;     // 0..1
  double filter_sweep = 0.0;  // Hz above the cutoff at the note's start...
  double filter_decay = 0.1;  // ...falling away over this many seconds

  double drive = 0.0;  // soft saturation; 0 = clean
  double volume = 1.0;
};

}  // namespace content
