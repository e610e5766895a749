// The voice driver: the CT-VOICE.DRV call interface over the
// emulated card. Dispatches the far calls, walks the voice data blocks in
// machine memory as machine time passes, and keeps the status word.
//
// Timing: a sound data block started at time t with n samples of period p
// (VocSamplePeriod) plays sample i from t + i * p and ends at t + n * p,
// exactly; the next block starts there, with no gap. Samples are read from
// memory when the clock passes their start (a program may rewrite a block
// while it plays); a block's header is read when the block starts.
#pragma once

#include <array>
#include <cstdint>

#include "pc/api/machine_interface.h"
#include "pc/core/memory_bus.h"
#include "pc/core/time.h"
#include "pc/sound/sound_blaster.h"

namespace pc {

// Function numbers (BX), named as the callers name them.
constexpr uint16_t kVoiceFnVersion = 0;
constexpr uint16_t kVoiceFnSetPort = 1;
constexpr uint16_t kVoiceFnSetIrq = 2;
constexpr uint16_t kVoiceFnInit = 3;
constexpr uint16_t kVoiceFnSpeaker = 4;
constexpr uint16_t kVoiceFnSetStatus = 5;
constexpr uint16_t kVoiceFnOutput = 6;
constexpr uint16_t kVoiceFnStop = 8;
constexpr uint16_t kVoiceFnTerminate = 9;
constexpr uint16_t kVoiceFnBreakLoop = 12;
constexpr uint16_t kVoiceFnCount = 14;  // BX of 14 or more is refused

// Answers of VoiceFnInit.
constexpr uint16_t kInitReady = 0;
constexpr uint16_t kInitNoCard = 1;        // "VOICE CARD FAILS"
constexpr uint16_t kInitPortFails = 2;     // the base port is not the card's
constexpr uint16_t kInitIrqFails = 3;      // the interrupt is not the card's

// Other answers.
constexpr uint16_t kVoiceDone = 0;
constexpr uint16_t kBreakNoLoop = 1;       // VoiceFnBreakLoop with no loop running
constexpr uint16_t kVoiceRefused = 0xFFFF;  // not initialised, or no such function

constexpr uint16_t kStatusPlaying = 0xFFFF;
constexpr uint16_t kStatusIdle = 0;

// Repeat loops nest to this depth; a deeper VocRepeat ends the output.
constexpr int kMaxRepeatDepth = 8;

class VoiceDriver {
 public:
  VoiceDriver(MemoryBus& memory, SoundBlaster& card);

  // Runs function BX at machine time `now` (the driver has been advanced to
  // `now`). Only AX changes.
  void Call(Regs& regs, Nanos now);

  // Plays up to t: samples starting before t are read and reach the DAC,
  // blocks that end at or before t end at their exact times.
  void AdvanceTo(Nanos t);

  // End of the block that plays (where the walk next looks at memory, and
  // the status may fall), or kNever.
  Nanos NextEvent() const { return playing_ ? BlockEnd() : kNever; }
  bool Playing() const { return playing_; }

 private:
  // A sound data block being played.
  struct SoundBlock {
    Nanos start = 0;
    Nanos period = 0;
    uint32_t samples = 0;  // > 0
    uint32_t data = 0;     // linear address of sample 0
    uint32_t next = 0;     // the next sample to reach the DAC
  };
  // A running VocRepeat loop.
  struct RepeatLoop {
    uint32_t body = 0;       // the first block inside the loop
    uint16_t remaining = 0;  // passes still to come after this one
    bool endless = false;
    uint64_t samples_at_pass_start = 0;
  };

  uint16_t Init(Nanos now);
  uint16_t BreakLoop(bool at_once, Nanos now);
  void StartOutput(uint32_t linear, Nanos now);
  void EndOutput(Nanos t);
  // From pos_ on at time t: starts the next sound block with samples, or
  // ends the output (terminator, bad block).
  void WalkBlocks(Nanos t);
  void PlaySamples(Nanos limit);
  Nanos BlockEnd() const { return block_.start + Nanos(block_.samples) * block_.period; }
  void WriteStatus(uint16_t value);

  MemoryBus& memory_;
  SoundBlaster& card_;

  uint16_t port_ = 0x220;  // as functions 1 and 2 set them
  uint16_t irq_ = 7;
  bool initialised_ = false;
  bool has_status_ = false;
  FarPtr status_;

  bool playing_ = false;
  uint32_t pos_ = 0;  // the next block header
  SoundBlock block_;
  std::array<RepeatLoop, kMaxRepeatDepth> loops_{};
  int depth_ = 0;
  uint64_t samples_started_ = 0;  // all samples of the blocks started so far
};

}  // namespace pc
