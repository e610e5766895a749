// The Sound Blaster card: its jumpers (base port, interrupt; or no card),
// the speaker switch, and the DAC, whose output level over machine time is
// the card's sound. The driver writes one sample to the DAC at the machine
// time it plays; the level holds until the next write. The level changes
// are kept, in time order, for the audio output to take.
#pragma once

#include <cstdint>
#include <deque>

#include "pc/core/time.h"

namespace pc {

// How the card is jumpered; present = false: no card in the machine.
struct SoundConfig {
  bool present = true;
  uint16_t port = 0x220;
  uint8_t irq = 7;
};

class SoundBlaster {
 public:
  static constexpr uint8_t kSilentLevel = 128;  // the DAC's midpoint

  struct LevelChange {
    Nanos time;
    uint8_t level;  // what the card puts out from `time` on: 128 is silence
  };

  // keeps_output = false: nobody listens, the level timeline is not kept.
  SoundBlaster(SoundConfig config, bool keeps_output);

  // What the driver's initialisation finds.
  bool present() const { return config_.present; }
  bool AnswersAt(uint16_t port) const { return config_.present && port == config_.port; }
  bool RaisesIrq(uint16_t irq) const { return config_.present && irq == config_.irq; }

  // The speaker switch: off, the card puts out silence whatever the DAC holds.
  void SetSpeaker(Nanos t, bool on);
  bool speaker() const { return speaker_; }

  // A sample reaches the DAC at machine time t and holds until the next.
  void WriteDac(Nanos t, uint8_t level);
  // Output has ended: the DAC returns to its midpoint.
  void EndOutput(Nanos t) { WriteDac(t, kSilentLevel); }

  // Whether the driver need read samples at all.
  bool KeepsOutput() const { return keeps_output_; }
  // Output level changes not yet taken, oldest first (times never decrease).
  std::deque<LevelChange>& changes() { return changes_; }

 private:
  void Emit(Nanos t);

  SoundConfig config_;
  bool keeps_output_;
  bool speaker_ = false;
  uint8_t dac_ = kSilentLevel;
  uint8_t emitted_ = kSilentLevel;  // the output level last recorded
  std::deque<LevelChange> changes_;
};

}  // namespace pc
