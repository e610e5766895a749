// The final part's main flow: start-up, the opening, the frame loop with
// its key reads, and the ending.
#include <algorithm>

#include "kit/exit_codes.h"
#include "kit/keyboard.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "kit/startup_check.h"
#include "kit/vga_registers.h"
#include "kit/voice_playback.h"
#include "kv_data_part_final.h"
#include "part-final/final_part.h"
#include "pc/rt/dos.h"

namespace final_part {
namespace {

constexpr uint8_t AllPlanes = 0xFF;
// 72 rows of 180 bytes are 12960 offsets; with all four planes enabled, one fill of that length
// clears the area in each plane.
constexpr uint16_t SplitAreaBytes = 12960;  // video rows 0 to 71
constexpr uint16_t FirstSlotX = 1;
constexpr uint16_t SlotSpacing = 25;
constexpr uint8_t StartTurnPhase = 6;
constexpr int8_t StartTurnPeriod = 5;
constexpr uint16_t StartLogoSpeed = 2;
// Esc: the page fades out from full colours; A: it fades in from dark.
constexpr uint8_t KeyFadeLevel = 64;
// Each fade step sends the colours worked out by the step before, so 64 steps down from level 64
// end with colours capped at 2, not 0.
constexpr uint8_t KeyFadeSteps = 64;

}  // namespace

void InitFinalPart() {
  std::copy_n(kFinalPalette, std::min<uint32_t>(kFinalPaletteSize, PaletteBytes), FinalPalette);
  std::fill_n(WorkPalette, PaletteBytes, 0);
  LogoIndex = 0;
  LogoSpeed = StartLogoSpeed;
  for (uint8_t i = 0; i < SlotCount; ++i)
    LetterSlots[i] = LetterSlot{uint16_t(SlotSpacing * i + FirstSlotX), 0, BlankSlot};
  // Blank every entry first, so those that get neither a letter nor the blank box still hold a
  // defined value.
  for (uint8_t i = 0; i < LetterAnimationEntries; ++i) LetterAnimations[i] = BlankSlot;
  for (uint8_t i = 0; i < LetterCount; ++i) LetterAnimations[i] = LetterAnimation(i);
  LetterAnimations[BlankBoxEntry] = BlankBox.ptr();
  TextIndex = 0;
  PauseCount = 0;
  TurnPhase = StartTurnPhase;
  TurnPeriod = StartTurnPeriod;
  PhaseStep = 0;
  StillFrames = 0;
  NextPage = 0;
  HoldCount = 0;
  FadeInCount = 0;
  FadeOutCount = 0;
  TypingTwoLines = false;
  TypingThreeLines = false;
  GlyphIndex = 0;
  TypeX = 0;
  TypeRow = 0;
  for (uint8_t g = 0; g < TextGlyphCount; ++g) GlyphTable[g] = TextFont.at(uint16_t(g * TextGlyphBytes));
  FillPlayList();
  FinalFadeLevel = 0;
}

// Waiting for the retrace to end first means a call made during one waits for the next, so two
// passes never share a retrace.
void WaitFrameStart() {
  WaitRetraceOff();
  WaitRetraceOn();
}

uint8_t ReadKeyboardPort() { return dos::inportb(KeyboardDataPort); }

bool VoiceIsSilent() { return dos::peekb(VoiceStatusPtr) == 0; }

void ClearSplitArea() {
  WriteSequencer(MapMaskIndex, AllPlanes);
  dos::FillFar(dos::MK_FP(VideoSegment, 0), 0, SplitAreaBytes);
}

void StartFinalPart() {
  MaskKeyboardIrq();
  FadeCallerPaletteSlow();
  MakeShiftedLogo();
  BreakVoiceLoop();
  ClearSplitArea();
  ShowLogoWindow();
  WaitForSilence();
}

// Returns at silence, but a Del release halts the program from here, even if the voice is already
// silent.
void WaitForSilence() {
  while (!VoiceIsSilent() && ReadKeyboardPort() != DelReleaseCode) {
  }
  if (ReadKeyboardPort() == DelReleaseCode) dos::Halt(QuitExitCode);
}

void RunFrameLoop() {
  for (;;) {
    AdvanceLogoIndex();
    HoldTurningAtStart();
    WaitFrameStart();
    // Comes straight after the wait because its fade steps write the DAC without waiting
    // themselves.
    StepPages();
    StepScroller();
    DrawLetterSlots();
    ShowLogoWindow();
    if (VoiceIsSilent()) PlayNext();
    // The port holds the last scan code; each test reads it again.
    if (ReadKeyboardPort() == EscPressCode) {
      FinalFadeLevel = KeyFadeLevel;
      FadeOutCount = KeyFadeSteps;
    }
    // During a hold the fade-in waits; the hold's end then raises the level to 64, so it runs at
    // full colours and a second hold follows.
    if (ReadKeyboardPort() == APressCode) {
      FadeInCount = KeyFadeSteps;
      FinalFadeLevel = 0;
    }
    if (ReadKeyboardPort() == SpacePressCode || ReadKeyboardPort() == DelReleaseCode) return;
  }
}

void RunFinalPart() {
  InitFinalPart();
  BuildLogoPath();
  CheckMailboxPlanar();
  StartFinalPart();
  PlayFinalOpening();
  RunFrameLoop();
  // The loop returns for Space and Del alike, so the port is read again; Del quits without the
  // ending or the mode reset.
  if (ReadKeyboardPort() == DelReleaseCode) dos::Halt(QuitExitCode);
  PlayFinalEnding();
  RestoreMode13();
  dos::Halt(PartDoneExitCode);
}

}  // namespace final_part
