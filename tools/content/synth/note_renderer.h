// Renders one note of an instrument from its start to the end of its release.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/content/synth/instrument.h"

namespace content {

struct Note {
  double frequency = 440.0;  // Hz
  double velocity = 1.0;     // 0..1
  double gate = 0.1;         // seconds held
  uint32_t seed = 1;         // the noise sequence of this note
};

std::vector<double> RenderNote(const Instrument& instrument, const Note& note, double rate);

}  // namespace content
