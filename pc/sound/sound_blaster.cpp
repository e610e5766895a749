/*
 * Turns speaker switches and DAC writes into a timeline of output level changes: both store their
 * state and then call Emit, which relies on times that never decrease.
 */
#include "pc/sound/sound_blaster.h"

namespace pc {

SoundBlaster::SoundBlaster(SoundConfig config, bool keeps_output)
    : config_(config), keeps_output_(keeps_output) {}

void SoundBlaster::SetSpeaker(Nanos t, bool on) {
  speaker_ = on;
  Emit(t);
}

void SoundBlaster::WriteDac(Nanos t, uint8_t level) {
  dac_ = level;
  Emit(t);
}

void SoundBlaster::Emit(Nanos t) {
  if (!keeps_output_) return;
  const uint8_t level = speaker_ ? dac_ : kSilentLevel;
  // Unchanged output is dropped: switching the speaker while the DAC holds 128 records nothing.
  if (level == emitted_) return;
  emitted_ = level;
  if (!changes_.empty() && changes_.back().time == t) {
    changes_.back().level = level;  // the later write at the same instant wins
  } else {
    changes_.push_back({t, level});
  }
}

}  // namespace pc
