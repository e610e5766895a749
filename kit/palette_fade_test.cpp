// The fade of the caller's palette: what the DAC shows in each of its 51
// frames, what the caller's buffer holds afterwards, and the fade with a
// slower wait.
#include "kit/palette_fade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "kit/retrace.h"
#include "kit/startup_check.h"
#include "kit/test_program.h"
#include "pc/rt/dos.h"
#include "pc/rt/far_block.h"

namespace {

dos::FarBlock CallerPalette("CallerPalette", 768);

// The DAC at each display start.
class DacRecorder : public pc::Frontend {
 public:
  pc::Machine* machine = nullptr;
  std::map<uint64_t, std::array<uint8_t, 768>> dac;

  bool WantsFrames() const override { return true; }
  void OnFrame(const pc::DisplayFrame& f) override { dac[f.number] = machine->vga().Dac(); }
  bool WantsAudio() const override { return false; }
  void OnAudio(const int16_t*, size_t) override {}
  pc::Nanos Idle(pc::Nanos, pc::Nanos target) override { return target; }
};

// 0, 1, 2, 63 and values above 63, over all 768 bytes.
uint8_t Start(int i) {
  static constexpr uint8_t kValues[] = {0, 1, 2, 63, 64, 100, 255};
  return kValues[i % 7];
}

struct Fade {
  uint64_t first_frame = 0, frames = 0;
  std::array<uint8_t, 768> buffer_after{};
  DacRecorder recorder;
};

void RunFade(Fade& f, void (*fade)()) {
  pc::Machine m(pc::MachineOptions{}, &f.recorder);
  f.recorder.machine = &m;
  RunProgram(m, [&] {
    std::array<uint8_t, 768> start;
    for (int i = 0; i < 768; ++i) start[size_t(i)] = Start(i);
    PalettePtr = CallerPalette.at(0);
    dos::WriteFar(PalettePtr, start.data(), 768);
    f.first_frame = m.Frame();
    fade();
    f.frames = m.Frame() - f.first_frame;
    WaitNextRetrace();  // the last step's frame reaches its display start
    dos::ReadFar(PalettePtr, f.buffer_after.data(), 768);
  });
}

TEST(FadeCallerPalette, FiftyOneFramesDownToBlack) {
  Fade f;
  RunFade(f, &FadeCallerPalette);
  EXPECT_EQ(f.frames, 51u);
  for (int step = 0; step <= 50; ++step) {
    const auto& dac = f.recorder.dac.at(f.first_frame + 1 + uint64_t(step));
    for (int i = 0; i < 768; ++i) {
      int want = std::max(Start(i) - 2 * step, 0) & 63;
      ASSERT_EQ(dac[size_t(i)], want) << "step " << step << " byte " << i;
    }
  }
  // 63 is black from the 33rd frame on.
  EXPECT_EQ(f.recorder.dac.at(f.first_frame + 32)[3], 1);
  EXPECT_EQ(f.recorder.dac.at(f.first_frame + 33)[3], 0);
  for (int i = 0; i < 768; ++i)
    EXPECT_EQ(f.buffer_after[size_t(i)], std::max(Start(i) - 102, 0)) << "byte " << i;
}

TEST(FadeCallerPalette, TakesItsStepWaitFromTheCaller) {
  Fade f;
  RunFade(f, [] {
    FadeCallerPaletteWith([] {
      WaitNextRetrace();
      WaitNextRetrace();
    });
  });
  EXPECT_EQ(f.frames, 102u);
  EXPECT_EQ(f.recorder.dac.at(f.first_frame + 2)[3], 63);
  EXPECT_EQ(f.recorder.dac.at(f.first_frame + 4)[3], 61);
}

}  // namespace
