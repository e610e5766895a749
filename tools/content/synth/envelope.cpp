/*
 * Computes a note's level from its age and gate length, without stored state.
 */
#include "tools/content/synth/envelope.h"

#include <algorithm>

namespace content {
namespace {

double HeldLevel(const Envelope& e, double t) {
  if (t < e.attack) return t / e.attack;
  if (e.decay <= 0.0) return e.sustain;
  return e.sustain + (1.0 - e.sustain) * FallCurve((t - e.attack) / e.decay);
}

}  // namespace

double Envelope::Level(double t, double gate) const {
  if (t < 0.0) return 0.0;
  if (t < gate) return HeldLevel(*this, t);
  if (release <= 0.0) return 0.0;
  // Release starts from the level reached at the gate's end, even mid-attack: attack 0.005 and
  // gate 0.0025 release from 0.5.
  return HeldLevel(*this, gate) * FallCurve((t - gate) / release);
}

}  // namespace content
