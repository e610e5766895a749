// The machine's sound: the emulated Sound Blaster (jumpers in SoundConfig,
// pc/sound/sound_blaster.h), the voice driver that a program's driver image
// stands for, and the card's output as a 48,000 Hz 16-bit mono stream.
//
// The machine core calls:
//  - IsDriverImage at a far call's target: if it holds the driver image's
//    header (pc/api/voice_driver_image.h), DriverCall runs the call;
//    otherwise the machine answers AX = FFFFh itself.
//  - NextEvent as one of its events (the end of the playing voice block,
//    where the status word may fall), AdvanceTo(t) when it handles an
//    event and before anything that reads the sound state, and Finish at
//    the machine's end.
//
// Everything is a function of the calls and of machine memory: the same
// calls at the same machine times give the same status falls and the same
// samples, however often AdvanceTo is called in between.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "pc/api/machine_interface.h"
#include "pc/core/memory_bus.h"
#include "pc/core/time.h"
#include "pc/sound/sound_blaster.h"

namespace pc {

class AudioOutput;
class VoiceDriver;

class SoundSystem {
 public:
  // Receives the 48 kHz stream: sample k belongs to machine time
  // k / 48,000 s; silence where nothing plays. Delivery trails machine time
  // by a few milliseconds (the resampler's look-ahead and a 10 ms chunk).
  using AudioSink = std::function<void(const int16_t*, size_t)>;

  // An empty sink: no sound is wanted, samples are neither read nor
  // filtered (status word timing is the same).
  SoundSystem(SoundConfig config, MemoryBus& memory, AudioSink sink);
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // Whether the bytes at `linear` begin with the driver image's header.
  static bool IsDriverImage(MemoryBus& memory, uint32_t linear);

  // First advances to now, then runs driver function BX (AX, ES:DI in;
  // result in AX; no other register changes).
  void DriverCall(Regs& regs, Nanos now);

  // Machine time of the end of the voice block that plays (the status word
  // falls there if the output ends with it), or kNever.
  Nanos NextEvent() const;

  // Plays up to t: samples starting before t are read from memory, blocks
  // that end at or before t end at their exact times (the status word falls
  // then), the sink is fed. A t at or before the last one does nothing.
  void AdvanceTo(Nanos t);

  // The machine ends at t: plays up to t and delivers the stream's samples
  // up to t (exactly SamplesBefore(t) in all). Later calls do nothing.
  void Finish(Nanos t);

  bool Playing() const;

  // The number of 48 kHz samples that belong to machine times before t.
  static uint64_t SamplesBefore(Nanos t);

 private:
  std::unique_ptr<SoundBlaster> card_;
  std::unique_ptr<VoiceDriver> driver_;
  std::unique_ptr<AudioOutput> audio_;  // null: no sink
  Nanos now_ = 0;
  bool finished_ = false;
};

}  // namespace pc
