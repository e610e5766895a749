// Colour bars by palette animation: every row of the logo area and the
// water has its own background colour, and one stored frame of those
// colours goes to the DAC each frame. A phase machine picks the frames: a
// first run, six repeats of the middle stretch, a way out and a long rest.
#include <cstdint>

#include "kit/ports.h"
#include "kv_data_part_water.h"
#include "part-water/water.h"
#include "pc/rt/dos.h"

namespace water {
namespace {

constexpr uint16_t PhaseAtStart = 140;
constexpr uint16_t WayOutPhase = 7;
constexpr uint16_t RepeatEndFrame = 127;  // the frame after the middle stretch
constexpr uint16_t RepeatStartFrame = 27;
constexpr uint16_t WayOutSkipFrom = 107;
constexpr uint16_t RestFrame = 152;
constexpr uint16_t RestEndPhase = 777;

}  // namespace

dos::FarBlock ColourBarFrames("ColourBarFrames", kColourBarFrames, kColourBarFramesSize);
uint16_t BarFrame;
uint16_t BarPhase;

void SetUpColourBars() {
  BarFrame = 0;
  BarPhase = PhaseAtStart;
}

void StepColourBars() {
  uint8_t frame[BarFrameBytes];
  dos::ReadFar(ColourBarFrames.at(uint16_t(BarFrame * BarFrameBytes)), frame, BarFrameBytes);
  dos::outportb(DacWriteIndexPort, BarLogoFirstColour);
  for (uint16_t i = 0; i < BarLogoBytes; ++i) dos::outportb(DacDataPort, frame[i]);
  dos::outportb(DacWriteIndexPort, BarWaterFirstColour);
  for (uint16_t i = BarLogoBytes; i < BarFrameBytes; ++i) dos::outportb(DacDataPort, frame[i]);

  ++BarFrame;
  if (BarPhase < WayOutPhase) {
    if (BarFrame == RepeatEndFrame) {
      ++BarPhase;
      BarFrame = RepeatStartFrame;
    }
  } else if (BarPhase == WayOutPhase) {
    if (BarFrame == WayOutSkipFrom) {
      BarFrame = RepeatEndFrame;
    } else if (BarFrame == RestFrame) {
      BarPhase = WayOutPhase + 1;
    }
  } else {
    --BarFrame;
    ++BarPhase;
    if (BarPhase == RestEndPhase) {
      BarFrame = 0;
      BarPhase = 0;
    }
  }
}

}  // namespace water
