// The water: the wave table, the first draws, the offsets' travel.
#include <gtest/gtest.h>

#include "part-water/water.h"
#include "part-water/water_test_support.h"
#include "pc/rt/dos.h"

namespace water {
namespace {

// Each entry is 9 plus a rounded sine of amplitude 5 plus Random(2), so it lies in 4..15. Index 0
// takes 187.2 degrees: 5 * sin is about -0.63, rounded to -1, and with a draw of 0 the entry is 8.
// The list holds only while the generator is at the same point of its sequence when the table is
// built.
TEST(WaveTable, ValuesFromTheGeneratorAndTheSine) {
  const uint8_t want[WaveTableSize] = {
      8,  8,  8,  7,  6,  7,  6,  6,  5,  4,  4,  4,  4,  4,  4,  5,  6,  6,  6,  6,  7,  8,  9,  8,  10, 11,
      11, 11, 12, 12, 13, 13, 13, 14, 15, 15, 14, 15, 14, 14, 14, 13, 13, 12, 12, 11, 11, 11, 10, 9,  8,  8,
      8,  8,  6,  6,  6,  5,  5,  4,  4,  4,  4,  4,  5,  5,  5,  6,  7,  6,  8,  7,  9,  9,  9,  10, 11, 12,
      12, 13, 12, 14, 14, 14, 15, 15, 14, 15, 14, 14, 15, 14, 14, 13, 12, 12, 11, 11, 11, 9,  8};
  pc::Machine m(pc::MachineOptions{});
  // The body is empty because the scene's set-up already fills the table.
  RunOnScene(m, [] {});
  for (int i = 0; i < WaveTableSize; ++i) EXPECT_EQ(WaveTable[i], want[i]) << "index " << i;
}

// Relies on WaterRowCount being 0 after the set-up, so that the first call draws water rows 0..5.
TEST(Water, FirstDrawShowsRowsAsInThePicture) {
  pc::Machine m(pc::MachineOptions{});
  uint8_t count_after = 0;
  RunOnScene(m, [&] {
    // Spoil rows 95..100 so that the draw shows what it writes.
    for (int y = 95; y <= 100; ++y) dos::FillFar(VideoMemory + uint32_t(y) * 320, 0xEE, 320);
    DrawWaterRows();
    count_after = WaterRowCount;
  });
  EXPECT_EQ(count_after, 6);
  // Row 0 (the horizon) is drawn 10 pixels left of its place: columns 15..284.
  for (int x = 0; x < 320; ++x)
    EXPECT_EQ(VideoByte(m, 95 * 320 + x), (x >= 15 && x <= 284) ? StoredPixel(x + 10, 95) : 0xEE) << x;
  // These rows have offset 10, and 15 + 10 = 25 is the picture column their stored pixels begin
  // at, so they land in place.
  for (int y = 96; y <= 100; ++y)
    for (int x = 0; x < 320; ++x)
      EXPECT_EQ(VideoByte(m, y * 320 + x), (x >= 25 && x <= 294) ? StoredPixel(x, y) : 0xEE) << x << "," << y;
}

// WaveIndex steps down before the read and 0 turns into 100 at once, so entry 0 is never fed in:
// from 1 the next value is WaveTable[100] = 8.
TEST(Water, AdvanceWavesFeedsRowOneAndShiftsDown) {
  struct Case {
    uint16_t wave_index;  // before
    uint16_t index_after;
    uint8_t row1;
  } cases[] = {{97, 96, 11}, {1, 100, 8}, {2, 1, 8}};
  for (const Case& c : cases) {
    pc::Machine m(pc::MachineOptions{});
    uint8_t before[OffsetRows], after[OffsetRows];
    uint16_t index = 0;
    RunOnScene(m, [&] {
      // Different values in each row expose a copy made in the wrong order, which would smear one
      // offset down the table.
      for (int r = 1; r < OffsetRows; ++r) RowOffset[r] = uint8_t(r);
      std::copy(RowOffset, RowOffset + OffsetRows, before);
      WaveIndex = c.wave_index;
      AdvanceWaves();
      index = WaveIndex;
      std::copy(RowOffset, RowOffset + OffsetRows, after);
    });
    EXPECT_EQ(index, c.index_after);
    EXPECT_EQ(after[0], 0);
    EXPECT_EQ(after[1], c.row1);
    for (int r = 2; r < OffsetRows; ++r) EXPECT_EQ(after[r], before[r - 1]) << r;
  }
}

TEST(Water, ShiftedRowsLeaveTheirOldEdgesStanding) {
  pc::Machine m(pc::MachineOptions{});
  RunOnScene(m, [] {
    dos::FillFar(VideoMemory + 100 * 320, 0xEE, 320);  // water row 5
    // Row 5 belongs to the first batch of six, so a single draw reaches it.
    RowOffset[5] = 14;                                  // grows: 4 pixels to the right
    DrawWaterRows();
  });
  // Columns 29..298 show stored columns 25..294; the left edge keeps 0xEE.
  EXPECT_EQ(VideoByte(m, 100 * 320 + 28), 0xEE);
  EXPECT_EQ(VideoByte(m, 100 * 320 + 29), StoredPixel(25, 100));
  EXPECT_EQ(VideoByte(m, 100 * 320 + 298), StoredPixel(294, 100));
  EXPECT_EQ(VideoByte(m, 100 * 320 + 299), 0xEE);
}

TEST(Water, EdgeRepaintAndSixFramesForAFullRedraw) {
  pc::Machine m(pc::MachineOptions{});
  std::vector<uint8_t> counts;
  RunOnScene(m, [&] {
    dos::FillFar(VideoMemory + 96 * 320, 0xEE, 320);
    RepaintWaterEdge();
    for (int f = 0; f < 7; ++f) {
      DrawWaterRows();
      counts.push_back(WaterRowCount);
    }
  });
  // The repaint covers columns 0..35, but the redraw of water row 1 starts at column 25, so only
  // 0..24 keep the edge colour.
  for (int x = 0; x < 36; ++x) EXPECT_EQ(VideoByte(m, 96 * 320 + x), x < 25 ? 65 : StoredPixel(x, 96)) << x;
  EXPECT_EQ(counts, (std::vector<uint8_t>{6, 12, 18, 24, 30, 0, 6}));
}

}  // namespace
}  // namespace water
