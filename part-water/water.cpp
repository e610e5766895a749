// The water: every water row is redrawn shifted sideways by its own offset,
// six rows a frame, and the offsets travel down the water one row every
// 6 frames, fed at the top from the wave table read backwards.
#include <cmath>
#include <cstdint>

#include "part-water/water.h"
#include "pc/rt/dos.h"

namespace water {
namespace {

constexpr uint16_t DrawColumnBase = 15;  // screen column of a row's first stored pixel at offset 0
constexpr uint16_t EdgeRow = 96;
constexpr uint16_t EdgePixels = 36;
constexpr uint8_t EdgeColour = 65;
constexpr double WaveAmplitude = 5.0;
constexpr double WaveStepDegrees = 7.2;
constexpr int WaveBase = 11 - 2;

// Rounds halves away from zero.
int RoundHalfAway(double v) { return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

}  // namespace

uint8_t WaveTable[WaveTableSize];
uint8_t WaterBuffer[WaterRows][WaterRowPixels];
uint8_t RowOffset[OffsetRows];
uint8_t WaterRowCount;
uint16_t WaveIndex;

void InitRowOffsets() {
  RowOffset[0] = 0;
  for (uint16_t r = 1; r < OffsetRows; ++r) RowOffset[r] = StillRowOffset;
}

void BuildWaveTable() {
  for (uint16_t i = 0; i < WaveTableSize; ++i) {
    double degrees = 180.0 + WaveStepDegrees * (i + 1);
    int n = RoundHalfAway(WaveAmplitude * std::sin(degrees * M_PI / 180.0));
    WaveTable[i] = uint8_t(n + WaveBase + dos::Random(2));
  }
}

void CopyWaterBuffer() {
  for (uint16_t k = 0; k < WaterRows; ++k)
    ReadScenePixels(WaterBufferColumn, uint16_t(HorizonRow + k), WaterBuffer[k], WaterRowPixels);
}

void DrawWaterRows() {
  for (uint16_t k = WaterRowCount; k < WaterRowCount + RowsPerDraw; ++k) {
    uint32_t at = uint32_t(HorizonRow + k) * SceneWidth + DrawColumnBase + RowOffset[k];
    dos::WriteFar(VideoMemory + at, WaterBuffer[k], WaterRowPixels);
  }
  WaterRowCount = uint8_t(WaterRowCount + RowsPerDraw);
  if (WaterRowCount == WaterRows) WaterRowCount = 0;
}

void AdvanceWaves() {
  for (uint16_t r = OffsetRows - 1; r >= 2; --r) RowOffset[r] = RowOffset[r - 1];
  --WaveIndex;
  if (WaveIndex == 0) WaveIndex = WaveTableSize - 1;
  RowOffset[1] = WaveTable[WaveIndex];
}

void RepaintWaterEdge() {
  dos::FillFar(VideoMemory + uint32_t(EdgeRow) * SceneWidth, EdgeColour, EdgePixels);
}

}  // namespace water
