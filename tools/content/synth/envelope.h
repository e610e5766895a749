// Attack, decay, sustain, release: the level of a note at a time since its
// start, for a gate held a given time. The attack rises linearly; decay and
// release bend smoothly into their end level, and the release reaches zero
// exactly, so a note never ends in a step.
#pragma once

namespace content {

struct Envelope {
  double attack = 0.005;  // seconds
  double decay = 0.1;     // seconds
  double sustain = 1.0;   // level 0..1
  double release = 0.05;  // seconds

  double Level(double t, double gate) const;
  // How long a note lasts in all, its release included.
  double Duration(double gate) const { return gate + release; }
};

// A falling curve from 1 at x = 0 to 0 at x = 1, flat at its end.
inline double FallCurve(double x) {
  if (x <= 0.0) return 1.0;
  if (x >= 1.0) return 0.0;
  return (1.0 - x) * (1.0 - x);
}

}  // namespace content
