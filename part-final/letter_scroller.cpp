// The row of turning letters in the split area: fourteen slots that move
// one pixel left a frame, fed from the scroll text and its control
// characters, each slot showing one frame of its letter's turn.
#include "kit/vga_registers.h"
#include "part-final/final_part.h"
#include "pc/rt/dos.h"

namespace final_part {

LetterSlot LetterSlots[SlotCount];
FarPtr LetterAnimations[LetterAnimationEntries];
uint16_t TextIndex = 0;
uint8_t PauseCount = 0;
uint8_t TurnPhase = 6;
int8_t TurnPeriod = 5;
int16_t PhaseStep = 0;
uint16_t StillFrames = 0;

namespace {

constexpr uint16_t LetterRows = 24;
// Video row 47 starts at plane offset 8,460; X = 28 falls on its byte 0.
constexpr uint16_t LetterRowOffset = 8453;
constexpr uint16_t NewSlotX = 350;
constexpr uint16_t ReadSlotX = NewSlotX - 1;
constexpr uint8_t PauseTurnPeriod = 5;
constexpr uint8_t TurningHeld = 0xFE;
// Columns of the four plane strips of a letter frame.
constexpr uint8_t LetterStripWidths[4] = {7, 7, 6, 6};

// The frame after `offset` in the turn.
uint16_t NextFrame(uint16_t offset) {
  offset = uint16_t(offset + LetterFrameBytes);
  return offset >= LetterAnimationBytes ? 0 : offset;
}

uint8_t TextCharacter(uint16_t index) { return dos::peekb(ScrollText.at(index)); }

// Acts on one character of the text; true when it took the new slot.
bool ActOn(uint8_t c, LetterSlot& slot) {
  switch (c) {
    case '<':
      TurnPeriod = int8_t(TurnPeriod - 1);
      return false;
    case '>':
      TurnPeriod = int8_t(TurnPeriod + 1);
      return false;
    case '*':
      PhaseStep = int16_t(PhaseStep + LetterFrameBytes);
      return false;
    case '+':
      PhaseStep = int16_t(PhaseStep - LetterFrameBytes);
      return false;
    case '#':
      LogoSpeed = 2;
      return false;
    case '$':
      LogoSpeed = 1;
      return false;
    case '!':
      slot.Animation = BlankSlot;
      PauseCount = PauseFrames;
      return true;
    default:
      slot.Animation = AnimationOf(c);
      return true;
  }
}

// Reads characters until one takes the new slot 13; the end mark restarts
// the text with the character at index 0.
void ReadScrollText() {
  LetterSlot& slot = LetterSlots[SlotCount - 1];
  for (;;) {
    ++TextIndex;
    uint8_t c = TextCharacter(TextIndex);
    if (c == TextEndMark) {
      TextIndex = 0;
      c = TextCharacter(0);
    }
    if (ActOn(c, slot)) return;
  }
}

}  // namespace

FarPtr AnimationOf(uint8_t c) {
  if (c == '.') return LetterAnimations[BlankBoxEntry];
  // 'A' to 'Y'; every other character (blank, 'Z', digits, other signs)
  // leaves the slot blank.
  if (c >= 'A' && c <= 'Y') return LetterAnimations[c - 'A'];
  return BlankSlot;
}

uint16_t NextSlotFrameOffset(uint16_t previous, int16_t phase_step) {
  int32_t sum = int32_t(previous) + phase_step;
  if (sum < 0 || sum >= LetterAnimationBytes) return 0;
  // Whole frames only: a PhaseStep that has wrapped round 16 bits is no
  // longer a multiple of a frame.
  return uint16_t(sum - sum % LetterFrameBytes);
}

void HoldTurningAtStart() {
  if (StillFrames < TurningHoldFrames) {
    ++StillFrames;
    TurnPhase = TurningHeld;
  }
}

void StepScroller() {
  if (PauseCount != 0) {
    --PauseCount;
    TurnDuringPause();
    return;
  }
  ++TurnPhase;
  if (int8_t(TurnPhase) >= TurnPeriod && StillFrames == TurningHoldFrames) TurnPhase = 0;
  bool turning = TurnPhase == 0;

  LetterSlot& first = LetterSlots[0];
  if (first.X != 0) {
    --first.X;
  } else {
    uint16_t last_offset = LetterSlots[SlotCount - 1].FrameOffset;
    for (uint8_t i = 0; i + 1 < SlotCount; ++i) LetterSlots[i] = LetterSlots[i + 1];
    LetterSlot& fresh = LetterSlots[SlotCount - 1];
    fresh.X = NewSlotX;
    fresh.FrameOffset = NextSlotFrameOffset(last_offset, PhaseStep);
  }
  if (turning) first.FrameOffset = NextFrame(first.FrameOffset);
  for (uint8_t i = 1; i < SlotCount; ++i) {
    --LetterSlots[i].X;
    if (turning) LetterSlots[i].FrameOffset = NextFrame(LetterSlots[i].FrameOffset);
  }
  if (LetterSlots[SlotCount - 1].X == ReadSlotX) ReadScrollText();
}

void TurnDuringPause() {
  ++TurnPhase;
  if (TurnPhase == PauseTurnPeriod) TurnPhase = 0;
  if (TurnPhase == 0)
    for (LetterSlot& slot : LetterSlots) slot.FrameOffset = NextFrame(slot.FrameOffset);
}

void DrawLetterFrame(FarPtr animation, uint16_t x, uint16_t frame_offset) {
  uint8_t frame[LetterFrameBytes];
  dos::ReadFar(animation + frame_offset, frame, LetterFrameBytes);
  CopyPlaneStrips(frame, LetterStripWidths, LetterRows, x, LetterRowOffset);
}

void DrawLetterSlots() {
  for (const LetterSlot& slot : LetterSlots)
    if (!(slot.Animation == BlankSlot)) DrawLetterFrame(slot.Animation, slot.X, slot.FrameOffset);
}

}  // namespace final_part
