// !kv.{1}: the first effect part's variables and routines, shared by its
// modules. The part is one module of global variables and procedures; each
// .cpp file holds one step of it (main flow, two-page layout, drop-in and
// colour flash, bobbing-letter scroller, music and ending).
#pragma once

#include <cstdint>

#include "pc/api/machine_interface.h"
#include "pc/rt/far_block.h"

namespace letters {

using pc::FarPtr;

// --- Main flow (first_part.cpp) -------------------------------------------

// The plane offset of the page the letters are drawn into: PageOffset0 or
// PageOffset1.
extern uint16_t PageOffset;
// Frames the scroller still stands still.
extern uint16_t PauseFrames;
// Position in the ScrollText.
extern uint16_t TextIndex;

void RunFirstPart();
// Every Del release ends the part here: the voice output stopped, the
// mode-13h registers back on a cleared screen, exit with QuitExitCode.
[[noreturn]] void QuitStep();

// --- Two-page layout (two_page_layout.cpp) --------------------------------

inline constexpr uint16_t RowBytes = 86;           // a row of 344 pixels in each plane
inline constexpr uint16_t RowPixels = 344;
inline constexpr uint16_t ShownColumns = 320;
inline constexpr uint16_t PlaneBytesPerPage = 17200;  // 86 x 200
inline constexpr uint16_t PageOffset0 = 0;
inline constexpr uint16_t PageOffset1 = 34400;
inline constexpr uint16_t Page0Row = 0;
inline constexpr uint16_t BlackRow = 200;  // rows 200-399 are always black
inline constexpr uint16_t Page1Row = 400;

inline constexpr uint16_t LoadedPictureEntries = 129;  // entries 0-128 at start
inline constexpr uint8_t LetterColour0 = 160;          // LetterPalette goes to DAC 160-175
inline constexpr uint16_t LetterPaletteEntries = 16;

// The picture, 344 x 200, as four planes of 17,200 bytes: byte 86 r + b of
// plane p is pixel (4 b + p, r).
extern dos::FarBlock PicturePlanes;
extern dos::FarBlock PicturePalette;  // 192 entries: the start's colours and the flash's source
extern dos::FarBlock LetterPalette;   // 16 entries
// Byte `offset` of plane p of PicturePlanes.
FarPtr PicturePlaneByte(uint8_t plane, uint16_t offset);

// Display start := row x 86 (CRTC 0Ch then 0Dh). No retrace wait.
void SetStartRow86(uint16_t row);
void EnterTwoPageLayout();
void LoadPicturePages();
void FlipPage();
void LeaveTwoPageLayout();

// --- Picture drop-in and colour flash (drop_in.cpp) -----------------------

inline constexpr int DropTableSize = 915;
inline constexpr uint16_t DropFrames = 913;  // entries 1 to 913 are shown
extern uint16_t DropTable[DropTableSize];

void BuildDropTable();
void DropIn();
void ColourFlash();

// --- Bobbing-letter scroller (letter_scroller.cpp) ------------------------

struct LetterSlot {
  int16_t x;       // the box's left column in the 344-pixel row
  uint16_t phase;  // index into LetterWave
  uint8_t glyph;   // a LetterFont glyph or BlankGlyph
  uint16_t y;      // LetterWave[phase]; the box's top row is y - 100
};

inline constexpr int SlotCount = 7;
inline constexpr int ShownSlots = 6;   // slots 0-5, slot 0 leftmost
inline constexpr int WaitingSlot = 6;  // the next letter, never drawn
inline constexpr int16_t SlotSpacing = 56;
inline constexpr uint16_t SlotPhaseSpacing = 26;
inline constexpr int16_t WaitingSlotX = 319;
inline constexpr int16_t LeftmostX = -16;  // a slot further left is shifted out
inline constexpr int16_t LetterRowBias = 100;
inline constexpr uint8_t BlankGlyph = 53;

inline constexpr int LetterWaveSize = 301;
inline constexpr uint16_t LastPhase = 300;
extern uint8_t LetterWave[LetterWaveSize];
extern LetterSlot LetterSlots[SlotCount];

inline constexpr uint16_t GlyphCount = 40;
inline constexpr uint16_t GlyphWidth = 16;
inline constexpr uint16_t GlyphHeight = 19;
inline constexpr uint16_t GlyphBytes = 304;  // four blocks of 19 rows of 4 bytes
inline constexpr uint16_t GlyphBlockBytes = 76;
extern dos::FarBlock LetterFont;
extern dos::FarBlock ScrollText;

inline constexpr uint8_t EndMark = 0x40;
inline constexpr uint8_t PauseCode = 0xB1;
inline constexpr uint16_t PauseLength = 300;

// The glyph a text character gives the WaitingSlot.
uint8_t GlyphOfCharacter(uint8_t code);

void BuildLetterWave();
// All seven slots blank, slots 0-5 at 56 i with phase 26 i, the
// WaitingSlot at 319.
void ResetLetterSlots();
void ScrollStep();
void EraseBands(int16_t x, int16_t y);
void DrawLetter(uint8_t glyph, int16_t x, int16_t y);
// EraseBands for slots 0-5, and DrawLetter for those of them not blank,
// each at the slot's x and y - 100.
void EraseSlotBands();
void DrawSlotLetters();

// --- Music and ending (music.cpp) ------------------------------------------

inline constexpr uint8_t LastPlayEntry = 44;
inline constexpr uint8_t RestartPlayEntry = 1;
inline constexpr int MusicBlockCount = 7;
// The block each PlayList entry 1-44 plays (1-based block numbers).
extern const uint8_t PlayOrder[LastPlayEntry];
// Bytes of each entry's block from its type byte through its terminator.
extern uint16_t PlayLength[LastPlayEntry + 1];
extern dos::FarBlock* const MusicBlocks[MusicBlockCount];

inline constexpr uint16_t ScrollOutFrames = 201;
inline constexpr uint16_t FadeDivisorSteps = 20;
inline constexpr uint16_t SoundBlockHeaderBytes = 6;  // type, length, time constant, pack
inline constexpr int SilentSample = 0x80;

void BuildPlayList();
// The byte at VoiceStatusPtr reads 0: the block that played has ended.
bool VoiceIdle();
void ScrollOut();
void FadeOutMusic();

}  // namespace letters
