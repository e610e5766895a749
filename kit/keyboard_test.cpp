// Del released read from port 60h, and the keyboard interrupt's mask bit.
#include "kit/keyboard.h"

#include <gtest/gtest.h>

#include "kit/retrace.h"
#include "kit/test_program.h"

namespace {

TEST(Keyboard, DelReleasedAndIrqMask) {
  pc::Machine m(pc::MachineOptions{});
  m.ScheduleKeyEvent(3, {0xD3});  // Del released at frame 3
  bool before = true, after = false;
  uint8_t masked = 0, unmasked = 0;
  RunProgram(m, [&] {
    MaskKeyboardIrq();
    masked = m.PicMask();
    WaitNextRetrace();
    before = DelReleased();
    for (int i = 0; i < 3; ++i) WaitNextRetrace();
    after = DelReleased();
    UnmaskKeyboardIrq();
    unmasked = m.PicMask();
  });
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
  EXPECT_EQ(masked, 0xBA);
  EXPECT_EQ(unmasked, 0xB8);
}

}  // namespace
