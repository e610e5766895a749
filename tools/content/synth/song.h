// A song as data: instruments' tracks of notes on a grid of equal steps that
// spans the whole rendered length.
#pragma once

#include <string>
#include <vector>

#include "tools/content/synth/instrument.h"

namespace content {

struct SongNote {
  int step = 0;    // where it starts
  int length = 1;  // steps held
  double frequency = 440.0;
  double velocity = 1.0;
};

struct Track {
  std::string name;
  Instrument instrument;
  std::vector<SongNote> notes;
};

// A feedback echo: each repeat comes delay_steps later, `level` loud at
// first and `feedback` times the one before it.
struct Echo {
  double delay_steps = 0.0;
  double level = 0.0;
  double feedback = 0.0;
};

struct Song {
  int steps = 16;
  double gain = 1.0;
  double drive = 0.0;  // soft clipping of the whole mix (see SoftClip); 0 = none
  Echo echo;
  std::vector<Track> tracks;
};

}  // namespace content
