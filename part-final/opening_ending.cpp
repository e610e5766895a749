// The opening (the letters scroll in over a dark screen, then the logo's
// colours fade in while it moves) and the ending (the closing sample and
// the fade of the whole screen to black).
#include <algorithm>

#include "kit/exit_codes.h"
#include "kit/keyboard.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "kit/voice_playback.h"
#include "part-final/final_part.h"
#include "pc/rt/dos.h"

namespace final_part {

uint8_t FinalPalette[PaletteBytes];
uint8_t WorkPalette[PaletteBytes];
uint8_t FinalFadeLevel = 0;

namespace {

constexpr uint8_t OpeningLogoSpeed = 1;
constexpr uint8_t EndingFadeStep = 2;

// One frame of the opening; `fade` chooses the frame's wait.
void OpeningFrame(bool fade) {
  AdvanceLogoIndex();
  HoldTurningAtStart();
  if (fade) {
    FadeInLogoStep();
  } else {
    WaitFrameStart();
  }
  StepScroller();
  DrawLetterSlots();
  ShowLogoWindow();
  if (VoiceIsSilent()) PlayNext();
  if (ReadKeyboardPort() == DelReleaseCode) dos::Halt(QuitExitCode);
}

}  // namespace

void PlayFinalOpening() {
  FinalFadeLevel = 0;
  std::fill_n(WorkPalette, PaletteBytes, 0);
  LogoSpeed = OpeningLogoSpeed;
  for (uint16_t i = 0; i < OpeningPhase1Frames; ++i) OpeningFrame(false);
  for (uint16_t i = 0; i < OpeningPhase2Frames; ++i) OpeningFrame(true);
  for (uint16_t i = 0; i < OpeningPhase3Frames; ++i) OpeningFrame(false);
}

void FadeInLogoStep() {
  dos::outportb(DacWriteIndexPort, 0);
  WaitRetraceOn();
  for (uint16_t i = 0; i < LogoPaletteBytes; ++i) dos::outportb(DacDataPort, WorkPalette[i]);
  for (uint16_t i = 0; i < LogoPaletteBytes; ++i)
    WorkPalette[i] = std::min(FinalPalette[i], FinalFadeLevel);
  ++FinalFadeLevel;
}

void PlayFinalEnding() {
  // A page still being typed is dark: it stays dark through the fade.
  if (TypingTwoLines || TypingThreeLines)
    std::fill_n(FinalPalette + TextPaletteOffset, TextColourBytes, 0);
  StopVoice();
  PlayList[1] = FinalBlock(9);
  PlayIndex = 0;
  PlayNext();
  for (uint16_t step = 0; step < EndingFadeSteps; ++step) {
    dos::outportb(DacWriteIndexPort, 0);
    WaitRetraceOff();
    WaitRetraceOn();
    for (uint8_t value : FinalPalette) dos::outportb(DacDataPort, value);
    for (uint8_t& value : FinalPalette)
      value = value >= EndingFadeStep ? uint8_t(value - EndingFadeStep) : 0;
  }
  WaitForSilence();
}

}  // namespace final_part
