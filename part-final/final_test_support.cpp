#include "part-final/final_test_support.h"

#include <cmath>

#include "kit/mailbox.h"
#include "kit/ports.h"
#include "kit/test_program.h"
#include "kit/vga_registers.h"
#include "part-final/final_part.h"
#include "pc/rt/dos.h"
#include "pc/rt/far_block.h"

namespace finaltest {
namespace {

dos::FarBlock CallerPalette("TestCallerPalette", 768);
dos::FarBlock VoiceStatus("TestVoiceStatus", 2);

pc::Machine* g_machine = nullptr;
uint64_t g_part_start = ~0ull;
uint64_t g_voice_ends = ~0ull;
pc::FarPtr g_driver;
std::map<uint64_t, std::vector<uint8_t>> g_absolute_keys;

constexpr uint16_t VideoSegment = 0xA000;
constexpr double FramesPerSecond = 70.086;

void SetStatus(uint8_t v) { g_machine->Poke(VoiceStatus.ptr().Linear(), v); }

void DriverEntry(pc::Regs& r) {
  FakeDriver& d = Driver();
  d.calls.push_back(DriverCall{r.bx, pc::FarPtr{r.es, r.di}, g_machine->Frame()});
  switch (r.bx) {
    case 6: {
      if (d.silent) break;
      pc::FarPtr block{r.es, r.di};
      // Bytes 1 to 3 hold a little-endian length that counts two bytes besides the samples. A
      // length of 10,002 gives 10,000 samples, one second, so 70.086 frames rounded up to 71.
      uint32_t length = dos::peekb(block + 1) | dos::peekb(block + 2) << 8 | dos::peekb(block + 3) << 16;
      uint32_t samples = length - 2;
      g_voice_ends = g_machine->Frame() + uint64_t(std::ceil(samples / 10000.0 * FramesPerSecond));
      SetStatus(1);
      break;
    }
    // The voice is not cut off: the status stays set until a tick break_frames later clears it.
    case 12:
      g_voice_ends = g_machine->Frame() + uint64_t(d.break_frames);
      break;
    case 8:
      g_voice_ends = ~0ull;
      SetStatus(0);
      break;
  }
  r.ax = 0;
}

}  // namespace

FakeDriver& Driver() {
  static FakeDriver driver;
  return driver;
}

pc::Machine& CurrentMachine() { return *g_machine; }
uint64_t PartStartFrame() { return g_part_start; }

void TickDriver(pc::Machine& m) {
  if (m.Frame() >= g_voice_ends) {
    g_voice_ends = ~0ull;
    SetStatus(0);
  }
}

void Recorder::Tick() {
  uint64_t now = machine_->Frame();
  // Idle and OnFrame can both come within one frame, and the keys must not be posted twice. They
  // are looked up by exact frame, so a frame without a tick loses its keys.
  if (now == ticked_) return;
  ticked_ = now;
  TickDriver(*machine_);
  if (g_part_start != ~0ull && now >= g_part_start) {
    auto k = keys.find(now - g_part_start);
    if (k != keys.end())
      for (uint8_t code : k->second) machine_->PostScanCode(code);
  }
  auto a = g_absolute_keys.find(now);
  if (a != g_absolute_keys.end())
    for (uint8_t code : a->second) machine_->PostScanCode(code);
}

pc::Nanos Recorder::Idle(pc::Nanos, pc::Nanos target) {
  if (machine_) Tick();
  return target;
}

void Recorder::OnFrame(const pc::DisplayFrame& frame) {
  if (!machine_) return;
  Tick();
  if (record)
    frames.push_back(FrameRecord{frame.number, machine_->vga().LatchedStartAddress(),
                                 machine_->vga().Dac()});
}

void PressAt(uint64_t frame, std::vector<uint8_t> codes) { g_absolute_keys[frame] = std::move(codes); }

// Never 0, so the logo stands out from cleared memory. One pixel changes the value by 7 modulo
// 167, one row by 13, so a misplaced copy shows.
uint8_t LogoPixel(int x, int y) { return uint8_t(1 + (x * 7 + y * 13) % 167); }

uint8_t StripPaletteByte(int i) { return uint8_t((i * 5) % 64); }

void SetUpCaller() {
  dos::Regs r;
  r.ax = 0x0013;
  dos::intr(0x10, r);
  // The wide layout as the loader sets it.
  WriteSequencer(0x04, 0x06);
  WriteGraphicsController(0x06, 0x05);
  WriteCrtc(0x14, 0x00);
  WriteCrtc(0x17, 0xE3);
  // 90 words, or 180 bytes, a row: 720 pixels over four planes.
  WriteCrtc(0x13, 0x5A);
  WriteSequencer(0x02, 0xFF);
  dos::FillFar(dos::MK_FP(VideoSegment, 0), 0, 0x10000);
  // Line compare 255: its bit 8 is bit 4 of register 07h and its bit 9 is bit 6 of 09h, both
  // cleared below. With each row doubled, the split area starts at row 128 and shows memory from
  // offset 0.
  WriteCrtc(0x18, 0xFF);
  WriteCrtc(0x07, 0x0F);
  WriteCrtc(0x09, 0x01);
  WriteCrtc(0x0C, 0x8D);
  // The strip palette, in the DAC and in the caller's buffer.
  uint8_t palette[768];
  for (int i = 0; i < 768; ++i) palette[i] = StripPaletteByte(i);
  dos::WriteFar(CallerPalette.ptr(), palette, 768);
  dos::outportb(DacWriteIndexPort, 0);
  for (uint8_t v : palette) dos::outportb(DacDataPort, v);
  // A strip in the split area, the logo in rows 100 to 199 (row 200 and 60
  // bytes of row 201 stay 0).
  dos::FillFar(dos::MK_FP(VideoSegment, 0), 0x55, 180 * 72);
  // Pixel 4j + p is byte j of plane p: pixel 6 is byte 1 of plane 2.
  for (int p = 0; p < 4; ++p) {
    WriteSequencer(0x02, uint8_t(1 << p));
    for (int y = 0; y < 100; ++y) {
      uint8_t row[180];
      for (int j = 0; j < 180; ++j) row[j] = LogoPixel(4 * j + p, y);
      dos::WriteFar(dos::MK_FP(VideoSegment, uint16_t(180 * (100 + y))), row, 180);
    }
  }
  // Row 200, just below the logo: the 128 rows above the split show cleared memory.
  SetStartAddress(36000);
  // The mailbox in all planes; the logo preparer leaves map mask 08h.
  WriteSequencer(0x02, 0xFF);
  g_driver = dos::RegisterHandler(&DriverEntry);
  WriteMailboxPtr(Mailbox::PalettePtr, CallerPalette.ptr());
  WriteMailboxPtr(Mailbox::VoiceDriverPtr, g_driver);
  WriteMailboxPtr(Mailbox::VoiceStatusPtr, VoiceStatus.ptr());
  WriteRunMarker(NormalRunMarker);
  WriteSequencer(0x02, 0x08);
  // The caller's looped voice plays.
  if (!Driver().silent) SetStatus(1);
  g_part_start = g_machine->Frame();
}

void SetScrollText(const std::string& text) {
  dos::WriteFar(final_part::ScrollText.ptr(), text.data(), uint32_t(text.size()));
  dos::pokeb(final_part::ScrollText.at(uint16_t(text.size())), final_part::TextEndMark);
}

// Only the driver's call log is cleared here; silent and break_frames keep their values from one
// run to the next. Keys given to PressAt before this call are dropped.
Run RunOnMachine(const std::function<void(pc::Machine&)>& body,
                 std::map<uint64_t, std::vector<uint8_t>> keys, bool record) {
  Recorder recorder;
  recorder.keys = std::move(keys);
  recorder.record = record;
  pc::Machine machine(pc::MachineOptions{}, &recorder);
  recorder.Attach(&machine);
  g_machine = &machine;
  g_part_start = ~0ull;
  g_voice_ends = ~0ull;
  g_absolute_keys.clear();
  Driver().calls.clear();
  Run run;
  run.code = RunProgram(machine, [&] { body(machine); });
  run.frames = std::move(recorder.frames);
  run.calls = Driver().calls;
  g_machine = nullptr;
  return run;
}

}  // namespace finaltest
