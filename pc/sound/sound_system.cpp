/*
 * Keeps the driver, the card and the optional renderer on one forward-moving clock. A driver call
 * first plays up to its time, then acts, so its effect lands after everything that was due. On
 * each advance the driver runs before the renderer, because the renderer reads the output changes
 * the card has gathered up to then.
 */
#include "pc/sound/sound_system.h"

#include "pc/sound/audio_output.h"
#include "pc/api/voice_driver_image.h"
#include "pc/sound/voice_driver.h"

namespace pc {

SoundSystem::SoundSystem(SoundConfig config, MemoryBus& memory, AudioSink sink)
    : card_(std::make_unique<SoundBlaster>(config, bool(sink))),
      driver_(std::make_unique<VoiceDriver>(memory, *card_)) {
  if (sink) audio_ = std::make_unique<AudioOutput>(std::move(sink));
}

SoundSystem::~SoundSystem() = default;

bool SoundSystem::IsDriverImage(MemoryBus& memory, uint32_t linear) {
  if (uint64_t(linear) + kDriverHeaderSize > 0x100000) return false;
  for (uint32_t i = 0; i < kDriverHeaderSize; ++i) {
    if (memory.Peek(linear + i) != kDriverHeader[i]) return false;
  }
  return true;
}

void SoundSystem::DriverCall(Regs& regs, Nanos now) {
  AdvanceTo(now);
  // A call stamped before now_ runs at now_, so driver time never steps back.
  driver_->Call(regs, now_ > now ? now_ : now);
}

Nanos SoundSystem::NextEvent() const { return driver_->NextEvent(); }

void SoundSystem::AdvanceTo(Nanos t) {
  if (finished_ || t <= now_) return;
  driver_->AdvanceTo(t);
  if (audio_) audio_->RenderTo(t, card_->changes());
  now_ = t;
}

void SoundSystem::Finish(Nanos t) {
  if (finished_) return;
  AdvanceTo(t);
  // An end earlier than the clock finishes at now_, the time already played.
  if (audio_) audio_->Finish(now_, card_->changes());
  finished_ = true;
}

bool SoundSystem::Playing() const { return driver_->Playing(); }

uint64_t SoundSystem::SamplesBefore(Nanos t) { return AudioOutput::SamplesBefore(t); }

}  // namespace pc
