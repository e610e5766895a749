// The logo's path of start addresses, its index step and the copy shifted
// by two pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/ports.h"
#include "part-final/final_part.h"
#include "part-final/final_test_support.h"
#include "pc/rt/dos.h"

namespace final_part {
namespace {

struct Telling {
  int k, r, big_r;
  uint16_t entry;
};

constexpr Telling TellingValues[] = {
    {0, 0, 3, 36049},     {1, 0, 6, 13007},    {2, 0, 9, 36046},    {24, 14, 71, 38535},
    {49, 28, 100, 18000}, {99, 0, 0, 13010},   {100, 0, -3, 36052}, {149, 28, -100, 18100},
    {199, 0, 0, 13010},   {200, 0, 3, 36049},  {249, 14, 100, 15480}, {299, 28, 0, 18050},
    {349, 14, -100, 15580}, {399, 0, 0, 13010},
};

// r and R of entry k, from the angles in closed form.
void Angles(int k, int& r, int& big_r) {
  double a = k < 200 ? 1.8 * (k + 1) : 1.8 * (k - 199);
  double b = k < 200 ? 180 + 3.6 * (k + 1) : 180 + 1.8 * (k - 199);
  r = int(std::round(14 * std::cos(b * std::numbers::pi / 180) + 14));
  big_r = int(std::round(100 * std::sin(a * std::numbers::pi / 180)));
}

TEST(LogoPath, TellingValues) {
  BuildLogoPath();
  for (const Telling& t : TellingValues) {
    int r, big_r;
    Angles(t.k, r, big_r);
    EXPECT_EQ(r, t.r) << "k " << t.k;
    EXPECT_EQ(big_r, t.big_r) << "k " << t.k;
    EXPECT_EQ(LogoPath[t.k], t.entry) << "k " << t.k;
  }
}

// Even R: a window on the wide logo from row 72 + r; odd R: on the shifted
// copy from row 200 + r; both 50 - floor(R / 2) bytes in.
TEST(LogoPath, EveryEntryFollowsTheClosedForm) {
  BuildLogoPath();
  for (int k = 0; k < LogoPathEntries; ++k) {
    int r, big_r;
    Angles(k, r, big_r);
    int half = int(std::floor(big_r / 2.0));
    int row = (big_r % 2 == 0) ? r + 72 : r + 200;
    EXPECT_EQ(LogoPath[k], 180 * row + 50 - half) << "k " << k;
  }
  // The first of the smallest and of the largest entries.
  const uint16_t* low = std::min_element(LogoPath, LogoPath + LogoPathEntries);
  const uint16_t* high = std::max_element(LogoPath, LogoPath + LogoPathEntries);
  EXPECT_EQ(*low, 12999);
  EXPECT_EQ(low - LogoPath, 206);
  EXPECT_EQ(*high, 41140);
  EXPECT_EQ(high - LogoPath, 145);
  // Every window of 128 rows lies inside a plane.
  EXPECT_LE(uint32_t(*high) + 128 * 180, 65536u);
  EXPECT_EQ(LogoPath[0], LogoPath[200]);
  EXPECT_EQ(LogoPath[199], LogoPath[399]);
}

TEST(LogoIndex, WrapsToZeroAndVisitsEveryEntryAtSpeedOne) {
  LogoSpeed = 2;
  LogoIndex = 399;
  AdvanceLogoIndex();
  EXPECT_EQ(LogoIndex, 0);
  LogoIndex = 398;
  AdvanceLogoIndex();
  EXPECT_EQ(LogoIndex, 0);
  LogoSpeed = 1;
  for (int i = 1; i <= 400; ++i) {
    AdvanceLogoIndex();
    EXPECT_EQ(LogoIndex, i % 400);
  }
}

uint8_t Pixel(pc::Machine& m, int x, int row) {
  return m.vga().Plane(x % 4, uint16_t(180 * row + x / 4));
}

TEST(ShiftedLogo, EveryPixelTwoToTheRightAndNothingElseWritten) {
  std::array<std::vector<uint8_t>, 4> before;
  finaltest::Run run = finaltest::RunOnMachine([&](pc::Machine& m) {
    finaltest::SetUpCaller();
    InitFinalPart();
    for (int p = 0; p < 4; ++p)
      for (uint32_t a = 0; a < 65536; ++a) before[p].push_back(m.vga().Plane(p, uint16_t(a)));
    MakeShiftedLogo();
    // Logo pixel x of row y at video pixel x + 2 of row 228 + y; the last
    // two pixels of a row run on into the next row.
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 720; ++x) {
        int to = 720 * (228 + y) + x + 2;
        ASSERT_EQ(Pixel(m, to % 720, to / 720), finaltest::LogoPixel(x, y)) << x << "," << y;
      }
    for (int p = 0; p < 4; ++p)
      for (uint32_t a = 0; a < 65536; ++a) {
        bool written = a >= 41040 && a <= 59040 && !(a == 41040 && p < 2);
        if (!written) {
          ASSERT_EQ(m.vga().Plane(p, uint16_t(a)), before[p][a]) << p << ":" << a;
        }
      }
    EXPECT_EQ(m.vga().Sequencer(0x02), 0x08);
    EXPECT_EQ(m.vga().GraphicsController(0x04), 1);
    for (int i = 0; i < LetterPaletteBytes; ++i)
      EXPECT_EQ(m.vga().Dac()[LetterPaletteOffset + i], FinalPalette[LetterPaletteOffset + i]);
    dos::Halt(0);
  });
  EXPECT_EQ(run.code, 0);
}

}  // namespace
}  // namespace final_part
