// Retrace waits counted in frames, and the BIOS video mode.
#include "kit/retrace.h"

#include <gtest/gtest.h>

#include "kit/test_program.h"
#include "kit/vga_registers.h"
#include "pc/rt/dos.h"

namespace {

bool InterruptsEnabled() { return (dos::getflags() & pc::kInterruptFlag) != 0; }

// The frame counter shows that a wait begun inside a retrace does not return for that same
// retrace.
TEST(Retrace, WaitNextRetraceIsOneFrameFromAnywhere) {
  pc::Machine m(pc::MachineOptions{});
  uint64_t in_sync = 0, two = 0, many = 0;
  bool enabled = false;
  RunProgram(m, [&] {
    // The machine boots inside frame 0's retrace: the wait is for frame 1.
    WaitNextRetrace();
    in_sync = m.Frame();
    enabled = InterruptsEnabled();
    WaitNextRetrace();
    WaitNextRetrace();
    two = m.Frame();
    // Frame 3 plus 251 waits is frame 254. The time limit below allows one scan line past that
    // frame's start, so small delays must not add up over the run.
    for (int i = 0; i < 251; ++i) WaitNextRetrace();
    many = m.Frame();
  });
  EXPECT_EQ(in_sync, 1u);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(two, 3u);
  EXPECT_EQ(many, 254u);
  EXPECT_LT(m.Now(), 254 * pc::kFrame + pc::kScanLine);
}

TEST(Retrace, OnAndOffReturnAtOnceWhenAlreadyThere) {
  pc::Machine m(pc::MachineOptions{});
  uint64_t on_in_sync = 0, off_after = 0, pair = 0;
  pc::Nanos before = 0, after = 0;
  bool enabled = false;
  RunProgram(m, [&] {
    before = m.Now();
    WaitRetraceOn();
    after = m.Now();
    on_in_sync = m.Frame();
    // The first call leaves frame 0's retrace and the second finds the bit already clear, so the
    // frame number stays 0.
    WaitRetraceOff();
    WaitRetraceOff();
    off_after = m.Frame();
    WaitRetraceOn();
    enabled = InterruptsEnabled();
    WaitRetraceOff();
    // The wait before this pair ended in frame 1's retrace; off and then on moves to frame 2.
    WaitRetraceOn();
    pair = m.Frame();
  });
  EXPECT_EQ(on_in_sync, 0u);
  EXPECT_LE(after - before, 1000u) << "one port read";
  EXPECT_EQ(off_after, 0u);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(pair, 2u);
}

TEST(Retrace, VideoModeIsTheBiosMode) {
  pc::Machine m(pc::MachineOptions{});
  uint8_t prompt = 0, mode13 = 0, unchained = 0;
  RunProgram(m, [&] {
    prompt = GetVideoMode();
    dos::Regs r;
    r.ax = 0x0013;
    dos::intr(0x10, r);
    mode13 = GetVideoMode();
    // These register writes unchain the display without the BIOS, so the mode number it reports
    // stays 13h.
    WriteSequencer(0x04, 0x06);
    WriteCrtc(0x14, 0x00);
    WriteCrtc(0x17, 0xE3);
    unchained = GetVideoMode();
  });
  EXPECT_EQ(prompt, 0x03);
  EXPECT_EQ(mode13, 0x13);
  EXPECT_EQ(unchained, 0x13);
}

}  // namespace
