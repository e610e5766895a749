#include "pc/sound/voice_driver.h"

#include <algorithm>

#include "pc/api/voice_driver_image.h"
#include "pc/sound/voc_format.h"

namespace pc {

VoiceDriver::VoiceDriver(MemoryBus& memory, SoundBlaster& card) : memory_(memory), card_(card) {}

void VoiceDriver::Call(Regs& regs, Nanos now) {
  const uint16_t fn = regs.bx;
  if (fn >= kVoiceFnCount || (fn >= kVoiceFnSpeaker && !initialised_)) {
    regs.ax = kVoiceRefused;
    return;
  }
  uint16_t result = kVoiceDone;
  switch (fn) {
    case kVoiceFnVersion:
      result = kDriverVersion;
      break;
    case kVoiceFnSetPort:
      port_ = regs.ax;
      break;
    case kVoiceFnSetIrq:
      irq_ = regs.ax;
      break;
    case kVoiceFnInit:
      result = Init(now);
      break;
    case kVoiceFnSpeaker:
      card_.SetSpeaker(now, regs.ax != 0);
      break;
    case kVoiceFnSetStatus:
      status_ = {regs.es, regs.di};
      has_status_ = true;
      WriteStatus(playing_ ? kStatusPlaying : kStatusIdle);
      break;
    case kVoiceFnOutput:
      StartOutput(FarPtr{regs.es, regs.di}.Linear(), now);
      break;
    case kVoiceFnStop:
      if (playing_) EndOutput(now);
      break;
    case kVoiceFnTerminate:
      if (playing_) EndOutput(now);
      card_.SetSpeaker(now, false);
      initialised_ = false;
      break;
    case kVoiceFnBreakLoop:
      result = BreakLoop(regs.ax != 0, now);
      break;
    default:  // 7 (input), 10, 11, 13: not carried by this driver
      result = kVoiceRefused;
      break;
  }
  regs.ax = result;
}

uint16_t VoiceDriver::Init(Nanos now) {
  if (playing_) EndOutput(now);
  initialised_ = false;
  if (!card_.present()) return kInitNoCard;
  if (!card_.AnswersAt(port_)) return kInitPortFails;
  if (!card_.RaisesIrq(irq_)) return kInitIrqFails;
  initialised_ = true;
  card_.SetSpeaker(now, true);  // the show never switches it on itself
  return kInitReady;
}

void VoiceDriver::StartOutput(uint32_t linear, Nanos now) {
  // A running output simply gives way: the status stays up.
  playing_ = true;
  depth_ = 0;
  pos_ = linear;
  WriteStatus(kStatusPlaying);
  WalkBlocks(now);
}

void VoiceDriver::EndOutput(Nanos t) {
  playing_ = false;
  depth_ = 0;
  card_.EndOutput(t);
  WriteStatus(kStatusIdle);
}

void VoiceDriver::AdvanceTo(Nanos t) {
  while (playing_) {
    const Nanos end = BlockEnd();
    if (card_.KeepsOutput()) PlaySamples(std::min(t, end));
    if (end > t) return;
    WalkBlocks(end);
  }
}

void VoiceDriver::PlaySamples(Nanos limit) {
  if (limit <= block_.start) return;
  // Sample i plays from start + i * period; those that begin before limit.
  const uint64_t begun = (limit - block_.start + block_.period - 1) / block_.period;
  const uint32_t upto = uint32_t(std::min<uint64_t>(begun, block_.samples));
  for (uint32_t i = block_.next; i < upto; ++i) {
    card_.WriteDac(block_.start + Nanos(i) * block_.period, memory_.Peek(block_.data + i));
  }
  block_.next = std::max(block_.next, upto);
}

void VoiceDriver::WalkBlocks(Nanos t) {
  // Terminates: between two sound blocks each loop jumps back at most once
  // (a pass that started no samples leaves its loop), and every other step
  // moves forward through memory.
  for (;;) {
    const auto h = ReadVocBlockHeader(memory_, pos_);
    if (!h) return EndOutput(t);  // runs past the end of conventional memory
    switch (h->type) {
      case kVocTerminator:
        return EndOutput(t);

      case kVocSoundData: {
        if (h->length < kVocSoundDataPrefix) return EndOutput(t);
        const uint8_t time_constant = memory_.Peek(h->body);
        const uint8_t pack = memory_.Peek(h->body + 1);
        if (pack != kVocPackUnsigned8) return EndOutput(t);
        pos_ = h->Next();
        const uint32_t samples = h->length - kVocSoundDataPrefix;
        if (samples == 0) break;
        block_ = {t, VocSamplePeriod(time_constant), samples, h->body + kVocSoundDataPrefix, 0};
        samples_started_ += samples;
        return;
      }

      case kVocRepeat: {
        if (h->length < 2 || depth_ == kMaxRepeatDepth) return EndOutput(t);
        const uint16_t count = uint16_t(memory_.Peek(h->body) | memory_.Peek(h->body + 1) << 8);
        pos_ = h->Next();
        // Count n: the enclosed blocks play n + 1 times.
        loops_[depth_++] = {pos_, count, count == kVocEndlessRepeat, samples_started_};
        break;
      }

      case kVocEndRepeat: {
        pos_ = h->Next();
        if (depth_ == 0) break;  // no loop runs: nothing to end
        RepeatLoop& loop = loops_[depth_ - 1];
        const bool empty_pass = samples_started_ == loop.samples_at_pass_start;
        if (!empty_pass && (loop.endless || loop.remaining > 0)) {
          if (!loop.endless) --loop.remaining;
          loop.samples_at_pass_start = samples_started_;
          pos_ = loop.body;
        } else {
          --depth_;
        }
        break;
      }

      default:  // a type this driver does not play
        return EndOutput(t);
    }
  }
}

uint16_t VoiceDriver::BreakLoop(bool at_once, Nanos now) {
  if (!playing_ || depth_ == 0) return kBreakNoLoop;
  if (!at_once) {  // the loop ends with its current pass
    loops_[depth_ - 1].endless = false;
    loops_[depth_ - 1].remaining = 0;
    return kVoiceDone;
  }
  // Leave the loop now: the block after its VocEndRepeat starts at once,
  // cutting the block that plays.
  int nested = 0;
  for (;;) {
    const auto h = ReadVocBlockHeader(memory_, pos_);
    if (!h || h->type == kVocTerminator) {
      EndOutput(now);
      return kVoiceDone;
    }
    pos_ = h->Next();
    if (h->type == kVocRepeat) {
      ++nested;
    } else if (h->type == kVocEndRepeat) {
      if (nested == 0) break;
      --nested;
    } else if (h->type != kVocSoundData) {
      EndOutput(now);
      return kVoiceDone;
    }
  }
  --depth_;
  WalkBlocks(now);
  return kVoiceDone;
}

void VoiceDriver::WriteStatus(uint16_t value) {
  if (!has_status_) return;
  memory_.Poke(status_.Linear(), uint8_t(value));
  memory_.Poke((status_ + 1).Linear(), uint8_t(value >> 8));
}

}  // namespace pc
