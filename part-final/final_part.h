// !kv.{3}: the final part's variables and routines, shared by its modules.
// The part is one module of global variables and procedures; each .cpp file
// holds one step of it (main flow, start-up check and caller fade, logo
// motion, turning-letter scroller, text pages, opening and ending, music,
// carried data).
#pragma once

#include <cstdint>

#include "pc/api/machine_interface.h"
#include "pc/rt/far_block.h"

namespace final_part {

using pc::FarPtr;

// --- The wide layout's video memory (plane_strips.cpp) ----------------------------

inline constexpr uint16_t VideoSegment = 0xA000;
inline constexpr uint8_t MapMaskIndex = 0x02;  // sequencer register
inline constexpr uint16_t RowBytes = 180;      // plane bytes of a video row

// An opaque copy of a picture stored as four plane strips (strip s holds the
// pixel columns s, s + 4, s + 8, ..., `widths[s]` bytes a row, `rows` rows
// one after another) to pixel x of the video row at plane offset
// `row_offset`: strip s lands in plane (x + s) mod 4 from plane offset
// row_offset + (x + s) div 4.
void CopyPlaneStrips(const uint8_t* strips, const uint8_t (&widths)[4], uint16_t rows, uint16_t x,
                     uint16_t row_offset);

// --- Main flow (main_flow.cpp) --------------------------------------------------

// Every way out ends the program with an exit code.
[[noreturn]] void RunFinalPart();
// The start values of every variable, and the tables of letter animations,
// the play list and the glyphs.
void InitFinalPart();
// Start-up steps 4 to 10: keyboard mask, fade, logo copy, voice loop break,
// split area clear, first window, wait for silence (Del: QuitExitCode).
void StartFinalPart();
// Returns when Space is pressed or Del released.
void RunFrameLoop();
// Polls until the voice status reads 0; Del released: QuitExitCode.
void WaitForSilence();
// The start of a retrace that began after the previous pass: a pass whose
// work ended inside a retrace (a row of blank slots draws nothing) waits for
// the next one instead of running again in the same retrace.
void WaitFrameStart();
// One read of the keyboard data port.
uint8_t ReadKeyboardPort();
// The byte at VoiceStatusPtr reads 0.
bool VoiceIsSilent();
// Map mask := FFh, then video rows 0 to 71 of every plane := 0.
void ClearSplitArea();

// --- Planar start-up check and caller fade (planar_check.cpp) ------------------

// The kit's check, with the reads pointed at plane 0 before the run marker
// is read.
void CheckMailboxPlanar();
// The caller's palette to black in 51 steps of two retraces each.
void FadeCallerPaletteSlow();

// --- Logo motion (logo_motion.cpp) ----------------------------------------------

inline constexpr uint16_t LogoPathEntries = 400;
inline constexpr uint16_t LogoColumnEntries = 360;
inline constexpr uint16_t WideLogoOffset = 18000;    // video row 100
inline constexpr uint16_t WideLogoBytes = 18000;     // 100 rows of 180 bytes
inline constexpr uint16_t ShiftedLogoOffset = 41040; // video row 228

extern uint16_t LogoPath[LogoPathEntries];
extern uint16_t LogoIndex;
extern uint16_t LogoSpeed;

void BuildLogoPath();
void MakeShiftedLogo();
// LogoIndex := LogoIndex + LogoSpeed, 0 when it reaches 400 or more.
void AdvanceLogoIndex();
// SetStartAddress(LogoPath[LogoIndex]).
void ShowLogoWindow();

// --- Turning-letter scroller (letter_scroller.cpp) --------------------------------

inline constexpr uint16_t LetterFrameBytes = 624;
inline constexpr uint16_t LetterFrames = 14;
inline constexpr uint16_t LetterAnimationBytes = LetterFrameBytes * LetterFrames;  // 8,736
inline constexpr uint16_t LastLetterFrameOffset = LetterAnimationBytes - LetterFrameBytes;
inline constexpr uint8_t SlotCount = 14;
inline constexpr uint8_t LetterAnimationEntries = 27;
inline constexpr uint8_t LetterCount = 25;  // 'A' to 'Y'
inline constexpr uint8_t BlankBoxEntry = 26;
inline constexpr uint8_t TextEndMark = 0x40;
inline constexpr uint16_t TurningHoldFrames = 250;
inline constexpr uint8_t PauseFrames = 255;

// A slot that shows nothing: its Animation is the null pointer.
inline constexpr FarPtr BlankSlot{};

struct LetterSlot {
  uint16_t X;
  uint16_t FrameOffset;
  FarPtr Animation;
};

extern LetterSlot LetterSlots[SlotCount];
// Indexed by character code - 41h; 'Z' (entry 25) stays blank.
extern FarPtr LetterAnimations[LetterAnimationEntries];
extern uint16_t TextIndex;
extern uint8_t PauseCount;
extern uint8_t TurnPhase;
extern int8_t TurnPeriod;
extern int16_t PhaseStep;
extern uint16_t StillFrames;

void StepScroller();
void TurnDuringPause();
void DrawLetterFrame(FarPtr animation, uint16_t x, uint16_t frame_offset);
// Slots 0 to 13 in order, blank slots skipped.
void DrawLetterSlots();
// While StillFrames < 250: StillFrames + 1 and TurnPhase := FEh.
void HoldTurningAtStart();
// The FrameOffset of a new slot 13 from its predecessor's and PhaseStep.
uint16_t NextSlotFrameOffset(uint16_t previous, int16_t phase_step);
// What a character of the text gives the new slot: an animation, or
// BlankSlot.
FarPtr AnimationOf(uint8_t c);

// --- Text pages (text_pages.cpp) --------------------------------------------------

inline constexpr uint8_t TextPageCount = 52;
inline constexpr uint16_t TextPageBytes = 70;
inline constexpr uint8_t TextGlyphCount = 41;
inline constexpr uint8_t BlankGlyph = 40;
inline constexpr uint16_t TextGlyphBytes = 168;
inline constexpr uint8_t PageGlyphEntries = 69;
inline constexpr uint8_t TwoLineGlyphs = 46;
inline constexpr uint8_t ThreeLineGlyphs = 69;
inline constexpr uint16_t PageHoldFrames = 500;
inline constexpr uint8_t TextColourFirst = 168;
inline constexpr uint16_t TextColourBytes = 66;
inline constexpr uint16_t TextPaletteOffset = 504;  // colour 168 in FinalPalette

extern uint8_t NextPage;
extern uint8_t PageGlyphs[PageGlyphEntries];
extern uint8_t GlyphIndex;
extern uint16_t TypeX;
extern uint8_t TypeRow;
extern bool TypingTwoLines;
extern bool TypingThreeLines;
extern uint8_t FadeInCount;
extern uint8_t FadeOutCount;
extern uint16_t HoldCount;
extern FarPtr GlyphTable[TextGlyphCount];

void StepPages();
void StartPage();
void TypeTwoLinePage();
void TypeThreeLinePage();
void FadeInTextStep();
void FadeOutTextStep();
void HoldPageStep();
void DrawGlyph(uint16_t x, uint16_t y, FarPtr glyph);

// --- Opening, ending and music (opening_ending.cpp, music.cpp) --------------------

inline constexpr uint16_t PaletteBytes = 768;
inline constexpr uint16_t LogoPaletteBytes = 504;   // colours 0 to 167
inline constexpr uint16_t LetterPaletteOffset = 576;  // colour 192
inline constexpr uint16_t LetterPaletteBytes = 192;   // colours 192 to 255
inline constexpr uint16_t OpeningPhase1Frames = 401;
inline constexpr uint16_t OpeningPhase2Frames = 100;
inline constexpr uint16_t OpeningPhase3Frames = 90;
inline constexpr uint16_t EndingFadeSteps = 51;
inline constexpr uint8_t LastPlayEntry = 49;
inline constexpr uint8_t RestartPlayEntry = 1;
inline constexpr uint8_t FinalBlockCount = 9;

extern uint8_t FinalPalette[PaletteBytes];
extern uint8_t WorkPalette[PaletteBytes];
extern uint8_t FinalFadeLevel;

void PlayFinalOpening();
void FadeInLogoStep();
void PlayFinalEnding();
// Entries 1 to 49 of the play list, by block number.
extern const uint8_t PlayOrder[LastPlayEntry];
void FillPlayList();

// --- Carried data (carried_data.cpp) -----------------------------------------------

extern dos::FarBlock ScrollText;
extern dos::FarBlock TextFont;
extern dos::FarBlock TextPages;
extern dos::FarBlock BlankBox;
// Letter animation 'A' + i.
FarPtr LetterAnimation(uint8_t i);
// Voice block 1 to 9.
FarPtr FinalBlock(uint8_t number);

}  // namespace final_part
