// Test support: a 1 MB machine memory, voice data builders and a driver
// rig over SoundSystem.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "pc/api/machine_interface.h"
#include "pc/core/memory_bus.h"
#include "pc/sound/sound_system.h"
#include "pc/sound/voc_format.h"
#include "pc/sound/voice_driver.h"

namespace pc::test {

// One megabyte of flat memory that counts reads, so a test can show which addresses the driver
// touched. Peek and Poke wrap at 1 MB (100000h reaches byte 0); Put and Word index directly and
// need a range that fits.
class FakeMemory final : public MemoryBus {
 public:
  explicit FakeMemory(uint32_t conventional = 640 * 1024) : conventional_(conventional) {}
  uint8_t Peek(uint32_t linear) override {
    if (linear >= conventional_) ++reads_outside;
    // The range is half open, so the default 0 to 0 watches nothing.
    if (linear >= watch_begin && linear < watch_end) ++watched_reads;
    return bytes[linear & 0xFFFFF];
  }
  void Poke(uint32_t linear, uint8_t value) override { bytes[linear & 0xFFFFF] = value; }
  uint32_t ConventionalSize() const override { return conventional_; }

  void Put(uint32_t linear, const std::vector<uint8_t>& data) {
    for (size_t i = 0; i < data.size(); ++i) bytes[linear + i] = data[i];
  }
  uint16_t Word(uint32_t linear) const { return uint16_t(bytes[linear] | bytes[linear + 1] << 8); }

  std::vector<uint8_t> bytes = std::vector<uint8_t>(1 << 20, 0);
  uint64_t reads_outside = 0;  // voice data reads at or past the end of conventional memory
  uint32_t watch_begin = 0, watch_end = 0;
  uint64_t watched_reads = 0;

 private:
  uint32_t conventional_;
};

// --- Voice data -------------------------------------------------------------

inline std::vector<uint8_t> Header(uint8_t type, uint32_t length) {
  // Low byte first: length 300 (12Ch) becomes 2Ch, 01h, 00h. Bits above the 24th are dropped.
  return {type, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16)};
}

inline std::vector<uint8_t> SoundData(uint8_t time_constant, const std::vector<uint8_t>& samples,
                                      uint8_t pack = kVocPackUnsigned8) {
  // The length also counts the time constant and pack byte: 100 samples give length 102 and 106
  // bytes in all.
  std::vector<uint8_t> b = Header(kVocSoundData, uint32_t(samples.size()) + 2);
  b.push_back(time_constant);
  b.push_back(pack);
  b.insert(b.end(), samples.begin(), samples.end());
  return b;
}

inline std::vector<uint8_t> Level(uint8_t time_constant, uint32_t samples, uint8_t level) {
  return SoundData(time_constant, std::vector<uint8_t>(samples, level));
}

inline std::vector<uint8_t> Repeat(uint16_t count) {
  std::vector<uint8_t> b = Header(kVocRepeat, 2);
  b.push_back(uint8_t(count));
  b.push_back(uint8_t(count >> 8));
  return b;
}

inline std::vector<uint8_t> EndRepeat() { return Header(kVocEndRepeat, 0); }
inline std::vector<uint8_t> Terminator() { return {kVocTerminator}; }

inline std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

constexpr Nanos kMs = 1000000;

// --- The rig ----------------------------------------------------------------

constexpr FarPtr kStatusPtr{0x1000, 0x0010};
constexpr FarPtr kVoicePtr{0x2000, 0x0000};

// Member order matters: sound is built last and destroyed first, because it refers to memory and
// its sink appends to audio. The sink also captures this, so a Rig has to stay where it was built.
struct Rig {
  explicit Rig(SoundConfig config = {}, bool with_sink = false)
      : sound(config, memory,
              with_sink ? SoundSystem::AudioSink([this](const int16_t* s, size_t n) {
                audio.insert(audio.end(), s, s + n);
              })
                        : SoundSystem::AudioSink()) {}

  // Each call starts from fresh registers. With now left at 0 it runs at the clock's current time,
  // since DriverCall does not go back.
  uint16_t Call(uint16_t bx, uint16_t ax = 0, FarPtr p = {}, Nanos now = 0) {
    Regs r;
    r.bx = bx;
    r.ax = ax;
    r.es = p.seg;
    r.di = p.off;
    sound.DriverCall(r, now);
    return r.ax;
  }
  // Set-up as a program does it, on a card at 220h / IRQ 7.
  uint16_t Ready(Nanos now = 0) {
    Call(kVoiceFnSetPort, 0x220, {}, now);
    Call(kVoiceFnSetIrq, 7, {}, now);
    const uint16_t init = Call(kVoiceFnInit, 0, {}, now);
    // Function 5 is refused until Init succeeds, so it comes last; it also writes the idle value
    // to the word.
    Call(kVoiceFnSetStatus, 0, kStatusPtr, now);
    return init;
  }
  // The data is stored before the clock moves to now. A voice still playing from the same address
  // would take its remaining samples from the new bytes, so advance first when that matters.
  uint16_t Play(const std::vector<uint8_t>& data, Nanos now, FarPtr at = kVoicePtr) {
    memory.Put(at.Linear(), data);
    return Call(kVoiceFnOutput, 0, at, now);
  }
  uint16_t Status() const { return memory.Word(kStatusPtr.Linear()); }

  FakeMemory memory;
  std::vector<int16_t> audio;
  SoundSystem sound;
};

}  // namespace pc::test
