// The keyboard's timing: codes in order, 1 ms apart within a key event,
// and the typematic repeat of a held key until its release.
#include "pc/core/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace pc {
namespace {

struct Seen {
  std::vector<std::pair<Nanos, uint8_t>> codes;
};

TEST(Keyboard, HeldKeyRepeatsUntilReleased) {
  Keyboard kb;
  const uint8_t press[] = {0xE0, 0x53}, release[] = {0xE0, 0xD3};
  kb.Schedule(0, press, 2);
  Nanos held = 1'000'000'000;
  kb.Schedule(held, release, 2);
  std::vector<std::pair<Nanos, uint8_t>> seen;
  Nanos t = 0;
  while (kb.NextEvent() != kNever) {
    t = kb.NextEvent();
    kb.AdvanceTo(t, [&](uint8_t c) { seen.emplace_back(t, c); });
  }
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0], std::make_pair(Nanos(0), uint8_t(0xE0)));
  EXPECT_EQ(seen[1], std::make_pair(Nanos(1'000'000), uint8_t(0x53)));
  // Repeats from 500 ms on, 10.9 a second, each with its E0h prefix.
  int repeats = 0;
  for (auto [at, code] : seen)
    if (code == 0x53 && at > 1'000'000) {
      EXPECT_GE(at, Keyboard::kTypematicDelay);
      EXPECT_LT(at, held);
      ++repeats;
    }
  EXPECT_EQ(repeats, 6);  // 0.501 s .. 1 s at 91.7 ms
  EXPECT_EQ(seen.back().second, 0xD3);
  EXPECT_EQ(kb.Port60(), 0xD3);
}

}  // namespace
}  // namespace pc
