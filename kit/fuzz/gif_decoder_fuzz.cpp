// Feeds the picture decoder arbitrary streams on a bare memory machine
// that stops the run at any access outside the stream's segment (reads)
// and the destination segment (writes).
//
// Input: byte 0 the screen flags of a stream decoded first (it sets the
// screen settings that a stream with another signature is decoded with),
// bytes 1-2 the source offset, bytes 3-4 the destination offset, then the
// stream (at most 65,536 bytes, wrapping inside the source segment).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/gif_decoder.h"
#include "pc/rt/program.h"

const uint8_t GifSignature[6] = {'G', 'I', 'F', '8', '7', 'a'};

namespace {

constexpr uint16_t kSourceSegment = 0x2000;
constexpr uint16_t kDestSegment = 0x4000;

bool InSegment(uint32_t linear, uint32_t n, uint16_t segment) {
  uint32_t base = uint32_t(segment) << 4;
  return linear >= base && linear + n <= base + 0x10000;
}

[[noreturn]] void Fail(const char* what, uint32_t linear) {
  std::fprintf(stderr, "decoder: %s at %05X\n", what, linear);
  std::abort();
}

class SegmentMachine final : public pc::MachineInterface {
 public:
  std::vector<uint8_t> memory = std::vector<uint8_t>(0x100000);

  uint8_t Read8(uint32_t linear) override {
    if (!InSegment(linear, 1, kSourceSegment)) Fail("read outside the source", linear);
    return memory[linear];
  }
  void Write8(uint32_t linear, uint8_t value) override {
    if (!InSegment(linear, 1, kDestSegment)) Fail("write outside the destination", linear);
    memory[linear] = value;
  }
  void ReadBlock(uint32_t linear, void* dst, uint32_t n) override {
    if (!InSegment(linear, n, kSourceSegment)) Fail("read outside the source", linear);
    std::memcpy(dst, &memory[linear], n);
  }
  void WriteBlock(uint32_t linear, const void* src, uint32_t n) override {
    if (!InSegment(linear, n, kDestSegment)) Fail("write outside the destination", linear);
    std::memcpy(&memory[linear], src, n);
  }
  void FillBlock(uint32_t linear, uint8_t value, uint32_t n) override {
    if (!InSegment(linear, n, kDestSegment)) Fail("write outside the destination", linear);
    std::memset(&memory[linear], value, n);
  }

  uint8_t In8(uint16_t port) override { Fail("port read", port); }
  uint16_t In16(uint16_t port) override { Fail("port read", port); }
  void Out8(uint16_t port, uint8_t) override { Fail("port write", port); }
  void Out16(uint16_t port, uint16_t) override { Fail("port write", port); }
  void DisableInterrupts() override {}
  void EnableInterrupts() override {}
  uint16_t ReadFlags() override { return 0x0202; }
  void WriteFlags(uint16_t) override {}
  void Interrupt(uint8_t n, pc::Regs&) override { Fail("interrupt", n); }
  void FarCall(pc::FarPtr target, pc::Regs&) override { Fail("far call", target.Linear()); }
  pc::FarPtr RegisterHandler(pc::NativeHandler) override { Fail("handler", 0); }
  void Fault(const char* what) override { Fail(what, 0); }
};

SegmentMachine& Machine() {
  static SegmentMachine* machine = [] {
    auto* m = new SegmentMachine;
    dos::rt::Bind(m, 0);
    return m;
  }();
  return *machine;
}

uint8_t* Source() { return &Machine().memory[uint32_t(kSourceSegment) << 4]; }

// A stream with this program's signature and no image: it only sets the
// screen settings.
void DecodeSettings(uint8_t flags) {
  std::memset(Source(), 0, 0x10000);
  const uint8_t header[13] = {'G', 'I', 'F', '8', '7', 'a', 0, 0, 0, 0, flags, 0, 0};
  std::memcpy(Source(), header, sizeof header);
  Source()[13 + (3u << ((flags & 7) + 1))] = 0x3B;
  DecodeGif(pc::FarPtr{kSourceSegment, 0}, pc::FarPtr{kDestSegment, 0});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  Machine();
  DecodeSettings(data[0]);
  uint16_t source_offset = uint16_t(data[1] | data[2] << 8);
  uint16_t dest_offset = uint16_t(data[3] | data[4] << 8);
  std::memset(Source(), 0, 0x10000);
  size_t n = size - 5 > 0x10000 ? 0x10000 : size - 5;
  for (size_t i = 0; i < n; ++i) Source()[uint16_t(source_offset + i)] = data[5 + i];
  DecodeGif(pc::FarPtr{kSourceSegment, source_offset}, pc::FarPtr{kDestSegment, dest_offset});
  return 0;
}
