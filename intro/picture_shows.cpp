// A picture show: the decoded picture laid into the hidden page 0, the DAC
// blanked and page 0 shown, the picture's palette faded in while the cycle
// window (DAC entries 22..47) runs over the ramp of CyclingPalette, the
// sample started, 201 cycle steps, and the fade-out with the cycling still
// running.
#include <algorithm>

#include "intro/intro.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "pc/rt/dos.h"

namespace intro {
namespace {

constexpr uint32_t PaletteBytes = 768;
constexpr uint16_t ShowBytes = 372;         // colours 0..123 reach the DAC
constexpr uint16_t FixedBytes = 63;         // colours 0..20
constexpr uint8_t CycleWindowFirst = 22;    // DAC entries 22..47
constexpr uint16_t CycleWindowBytes = 78;
constexpr uint16_t CycleSourceBase = 63;    // the window's source: byte 63 + CycleOffset
constexpr uint16_t CycleOffsetStep = 3;
constexpr uint16_t CycleOffsetWrap = 156;   // 52 positions
constexpr uint16_t FadeInSteps = 51;
constexpr uint8_t FadeInLevelStep = 2;
constexpr uint16_t CyclingSteps = 201;
constexpr uint16_t FadeOutSteps = 64;

void AdvanceCycle() {
  CycleOffset = uint16_t(CycleOffset + CycleOffsetStep);
  if (CycleOffset == CycleOffsetWrap) CycleOffset = 0;
}

void SendWindowFrom(FarPtr palette) {
  uint8_t window[CycleWindowBytes];
  dos::ReadFar(palette + uint16_t(CycleSourceBase + CycleOffset), window, CycleWindowBytes);
  dos::outportb(DacWriteIndexPort, CycleWindowFirst);
  for (uint8_t c : window) dos::outportb(DacDataPort, c);
}

// DAC write index 0, the retrace start, then the first `count` bytes of
// the PaletteBuffer.
void SendBufferAtRetrace(uint16_t count) {
  uint8_t colours[ShowBytes];
  dos::outportb(DacWriteIndexPort, 0);
  WaitNextRetrace();
  dos::ReadFar(PaletteBuffer.ptr(), colours, count);
  for (uint16_t i = 0; i < count; ++i) dos::outportb(DacDataPort, colours[i]);
}

}  // namespace

dos::FarBlock PaletteBuffer("PaletteBuffer", PaletteBytes);
uint16_t CycleOffset;
uint8_t FadeLevel;

void StepCycleFromPalette() {
  AdvanceCycle();
  SendWindowFrom(CyclingPalette.ptr());
}

void StepCycleFromBuffer() {
  AdvanceCycle();
  SendWindowFrom(PaletteBuffer.ptr());
}

void StepCycleInBuffer() {
  AdvanceCycle();
  // 39 words from the lowest address up; the source never lies below the
  // destination, so a forward copy is right.
  for (uint16_t w = 0; w < CycleWindowBytes; w += 2) {
    uint16_t word = dos::peekw(PaletteBuffer.at(uint16_t(CycleSourceBase + CycleOffset + w)));
    dos::pokew(PaletteBuffer.at(uint16_t(3 * CycleWindowFirst + w)), word);
  }
}

// Steps 1 to 6 of a show: the copy into page 0 while page 1 is shown, the
// DAC blanked from the picture's empty top rows, page 0 shown, the buffer
// cleared.
void LayPictureAndBlank() {
  CycleOffset = 0;
  SetStartRow80(Page1Row);
  CopyPictureToPage(Page0, 0, QuitIfDelReleased);
  LoadDacFromVideo();
  SetStartRow80(Page0Row);
  LoadDacFromVideo();
  FadeLevel = 0;
  dos::FillFar(PaletteBuffer.ptr(), 0, PaletteBytes);
}

// 51 steps of three retraces: the window moved into the buffer, colours
// 0..123 sent, then the buffer clipped at the next level.
void FadeInPicture() {
  uint8_t target[ShowBytes];
  uint8_t buffer[ShowBytes];
  dos::ReadFar(CyclingPalette.ptr(), target, ShowBytes);
  for (uint16_t step = 0; step < FadeInSteps; ++step) {
    QuitIfDelReleased();
    StepCycleInBuffer();
    SendBufferAtRetrace(ShowBytes);
    for (uint16_t i = 0; i < ShowBytes; ++i) buffer[i] = std::min(target[i], FadeLevel);
    dos::WriteFar(PaletteBuffer.ptr(), buffer, ShowBytes);
    FadeLevel = uint8_t(FadeLevel + FadeInLevelStep);
    WaitNextRetrace();
    WaitNextRetrace();
  }
}

// The buffer := CyclingPalette, then 64 steps of three retraces: colours
// 0..20 from the buffer, the buffer lowered by one, and the window from the
// buffer, moved on.
void FadeOutPicture() {
  uint8_t buffer[PaletteBytes];
  dos::ReadFar(CyclingPalette.ptr(), buffer, PaletteBytes);
  dos::WriteFar(PaletteBuffer.ptr(), buffer, PaletteBytes);
  for (uint16_t step = 0; step < FadeOutSteps; ++step) {
    QuitIfDelReleased();
    SendBufferAtRetrace(FixedBytes);
    for (uint16_t i = 0; i < ShowBytes; ++i) buffer[i] = buffer[i] ? uint8_t(buffer[i] - 1) : 0;
    dos::WriteFar(PaletteBuffer.ptr(), buffer, ShowBytes);
    WaitNextRetrace();
    WaitNextRetrace();
    StepCycleFromBuffer();
  }
}

void ShowCyclingPicture() {
  LayPictureAndBlank();
  FadeInPicture();
  StartVoice();
  for (uint16_t step = 0; step < CyclingSteps; ++step) {
    WaitNextRetrace();
    QuitIfDelReleased();
    WaitNextRetrace();
    QuitIfDelReleased();
    WaitNextRetrace();
    StepCycleFromPalette();
    QuitIfDelReleased();
  }
  FadeOutPicture();
}

}  // namespace intro
