// The colour-bar phase machine: which stored frame each call sends.
#include <gtest/gtest.h>

#include "kv_data_part_water.h"
#include "part-water/water.h"
#include "part-water/water_test_support.h"

namespace water {
namespace {

// Replays the bar phase machine and compares the frames it sends with a list put together from
// inclusive ranges. BarFrame is noted before each StepColourBars call, because the call sends that
// frame first and only then picks the next. A second test fixes frame and phase and looks at the
// DAC bytes after one call.
std::vector<uint16_t> Range(uint16_t from, uint16_t to) {
  std::vector<uint16_t> v;
  for (uint16_t f = from; f <= to; ++f) v.push_back(f);
  return v;
}

TEST(ColourBars, OrderOfFramesOverTwoCycles) {
  pc::Machine m(pc::MachineOptions{});
  std::vector<uint16_t> sent;
  const size_t steps = 637 + 2 * 1601;
  RunOnScene(m, [&] {
    SetUpColourBars();
    for (size_t i = 0; i < steps; ++i) {
      sent.push_back(BarFrame);
      StepColourBars();
    }
  });
  // Each resting call raises the phase by one and keeps the frame, so going from 140 to 777 takes
  // 637 calls.
  std::vector<uint16_t> want(637, 0);  // the rest from phase 140
  for (int cycle = 0; cycle < 2; ++cycle) {
    auto add = [&](const std::vector<uint16_t>& v) { want.insert(want.end(), v.begin(), v.end()); };
    add(Range(0, 126));
    for (int r = 0; r < 6; ++r) add(Range(27, 126));
    add(Range(27, 106));
    add(Range(127, 151));
    // This rest begins at phase 8, hence 777 - 8 = 769 calls on frame 152.
    want.insert(want.end(), 769, 152);
  }
  ASSERT_EQ(want.size(), steps);
  EXPECT_EQ(sent, want);
  // Steps 1..638 send frame 0, step 639 frame 1; frame 153 is never sent.
  EXPECT_EQ(sent[637], 0);
  EXPECT_EQ(sent[638], 1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 153), 0);
}

TEST(ColourBars, OneCallSendsTheFrameToItsColours) {
  pc::Machine m(pc::MachineOptions{});
  RunOnScene(m, [&] {
    SetUpColourBars();
    BarFrame = 60;
    BarPhase = 0;
    StepColourBars();
  });
  const uint8_t* frame = kColourBarFrames + 60 * BarFrameBytes;
  const auto& dac = m.vga().Dac();
  for (int i = 0; i < BarLogoBytes; ++i) EXPECT_EQ(dac[165 * 3 + i], frame[i]) << i;
  for (int i = BarLogoBytes; i < BarFrameBytes; ++i) EXPECT_EQ(dac[64 * 3 + i - BarLogoBytes], frame[i]) << i;
}

}  // namespace
}  // namespace water
