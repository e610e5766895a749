// The picture is taken as the beam draws it: a pixel drawn below the beam
// shows in the frame being drawn, one drawn above it only in the next.
#include <gtest/gtest.h>

#include <vector>

#include "pc/core/frontend.h"
#include "pc/core/machine.h"
#include "pc/rt/dos.h"
#include "pc/rt/program.h"

namespace {

struct FrameLog final : pc::Frontend {
  std::vector<std::vector<uint8_t>> frames;
  bool WantsFrames() const override { return true; }
  void OnFrame(const pc::DisplayFrame& f) override {
    if (f.graphics) frames.emplace_back(f.rgb, f.rgb + pc::Vga::kWidth * pc::Vga::kHeight * 3);
  }
  bool WantsAudio() const override { return false; }
  void OnAudio(const int16_t*, size_t) override {}
  pc::Nanos Idle(pc::Nanos, pc::Nanos target) override { return target; }
};

constexpr int kTopRow = 2, kBottomRow = 190, kColumn = 10;
size_t frames_before_drawing = 0;
FrameLog* log_ = nullptr;

void WaitRetraceStart() {
  while (dos::inportb(0x3DA) & 0x08) {
  }
  while (!(dos::inportb(0x3DA) & 0x08)) {
  }
}

void Draw() {
  dos::Regs r;
  r.ax = 0x0013;
  dos::intr(0x10, r);
  WaitRetraceStart();
  WaitRetraceStart();
  frames_before_drawing = log_->frames.size();
  // 3 ms after the retrace began: the beam is past the top rows and far
  // above the bottom ones.
  for (int i = 0; i < 3000; ++i) dos::outportb(0x3C8, 0);
  dos::pokeb(dos::MK_FP(0xA000, uint16_t(kTopRow * 320 + kColumn)), 15);
  dos::pokeb(dos::MK_FP(0xA000, uint16_t(kBottomRow * 320 + kColumn)), 15);
  WaitRetraceStart();
  WaitRetraceStart();
}

bool Lit(const std::vector<uint8_t>& rgb, int row) {
  return rgb[size_t(row * pc::Vga::kWidth + kColumn) * 3] != 0;
}

TEST(Beam, DrawingBelowTheBeamShowsInTheFrameBeingDrawn) {
  FrameLog frames;
  log_ = &frames;
  pc::Machine m(pc::MachineOptions{}, &frames);
  m.RunDescribed(dos::rt::Describe("BEAM", 4096, 2048, &Draw), "");
  ASSERT_GE(frames.frames.size(), frames_before_drawing + 2);
  const auto& drawn_in = frames.frames[frames_before_drawing];
  EXPECT_FALSE(Lit(drawn_in, kTopRow));
  EXPECT_TRUE(Lit(drawn_in, kBottomRow));
  const auto& next = frames.frames[frames_before_drawing + 1];
  EXPECT_TRUE(Lit(next, kTopRow));
  EXPECT_TRUE(Lit(next, kBottomRow));
}

// A front end that counts how often the machine asks to wait for the wall
// clock.
struct IdleCounter final : pc::Frontend {
  int idles = 0, frames = 0;
  bool WantsFrames() const override { return true; }
  void OnFrame(const pc::DisplayFrame&) override { ++frames; }
  bool WantsAudio() const override { return false; }
  void OnAudio(const int16_t*, size_t) override {}
  pc::Nanos Idle(pc::Nanos, pc::Nanos target) override {
    ++idles;
    return target;
  }
};

void WaitRetraces() {
  dos::Regs r;
  r.ax = 0x0013;
  dos::intr(0x10, r);
  for (int i = 0; i < 20; ++i) WaitRetraceStart();
}

// A program that waits for the retrace idles through each frame, but the
// machine waits for the wall clock only where the program or the front end
// can see something happen (the retrace's start and end, the frame drawn
// whole), not at each of the 25 bands of rows the beam draws.
TEST(Beam, BandsBeforeTheLastAreDrawnWithoutWaiting) {
  IdleCounter counter;
  pc::Machine m(pc::MachineOptions{}, &counter);
  m.RunDescribed(dos::rt::Describe("WAITS", 4096, 2048, &WaitRetraces), "");
  ASSERT_GE(counter.frames, 19);
  EXPECT_LE(counter.idles, 4 * (counter.frames + 1));
}

}  // namespace
