// !kv.{0}: the intro and outro program's variables and routines, shared by
// its modules. It is one module of global variables and procedures; each
// .cpp file holds one step of it (main flow, picture shows, closing
// picture, four-page layout, opening sequence, opening effects, carried
// data).
#pragma once

#include <cstdint>

#include "pc/api/machine_interface.h"
#include "pc/rt/far_block.h"

namespace intro {

using pc::FarPtr;

// --- Main flow (main_flow.cpp) ------------------------------------------------

// The run: false on the first, true on the closing run.
extern bool ClosingRun;
// One 320x200 picture, a byte a pixel, row after row: every picture of the
// program is decoded into it.
extern FarPtr PictureBuffer;
constexpr uint16_t PictureBufferBytes = 64000;
// Display start rows for the opening's flicker: 0 (page 0) or 400 (page 2).
constexpr int PageTableEntries = 64;
extern uint16_t PageTable[PageTableEntries];
// The part file the first run hands over to: "!kv.{1}" and a zero byte.
extern dos::FarBlock PartFileName;
extern uint16_t DosErrorCode;
extern uint16_t ChildExitCode;

void RunIntroOutro();
void AllocatePictureBuffer();
void FillPageTable();
void CheckMailboxIntro();
void PlayFirstRun();
void PlayClosingRun();
void WriteMailboxForFirstPart();
[[noreturn]] void EndRun();
[[noreturn]] void ReportLoadErrorQuit(uint8_t digit);
// The DelReleased test: on a release of Del the program ends at once with
// QuitExitCode, everything left as it is.
void QuitIfDelReleased();

// --- Carried data and voice (carried_data.cpp) -------------------------------

extern dos::FarBlock HandPicture;
extern dos::FarBlock BoltPicture1;
extern dos::FarBlock BoltPicture2;
extern dos::FarBlock WordmarkPicture;
extern dos::FarBlock CyclingPicture1;
extern dos::FarBlock CyclingPicture2;
extern dos::FarBlock ClosingPicture;
extern dos::FarBlock OpeningPalette;  // 106 colours: entries 0..105
extern dos::FarBlock CyclingPalette;  // 256 colours
extern dos::FarBlock IntroLoop;
extern dos::FarBlock CyclingSample1;
extern dos::FarBlock CyclingSample2;
extern dos::FarBlock OpeningSample1;
extern dos::FarBlock OpeningSample2;

// The voice data that the next StartVoice hands to the driver.
extern FarPtr VoiceToPlay;
void StartVoice();

// --- Picture shows (picture_shows.cpp) -----------------------------------------

// The shows' working palette; its address goes to !kv.{1} in PalettePtr.
extern dos::FarBlock PaletteBuffer;
// A byte offset into the ramp the cycle window runs over: 0, 3, ..., 153.
extern uint16_t CycleOffset;
// Fade level of the shows' fade-in and of the opening's fades.
extern uint8_t FadeLevel;

void ShowCyclingPicture();
// The parts of a show that the closing picture shares.
void LayPictureAndBlank();
void FadeInPicture();
void FadeOutPicture();
void StepCycleFromPalette();
void StepCycleFromBuffer();
void StepCycleInBuffer();

// --- Closing picture (closing_picture.cpp) -------------------------------------

void ShowClosingPicture();

// --- Four-page layout (four_page_layout.cpp) -----------------------------------

// Plane offsets of the four pages.
constexpr uint16_t Page0 = 0, Page1 = 16000, Page2 = 32000, Page3 = 48000;
// Their first video rows.
constexpr uint16_t Page0Row = 0, Page1Row = 200, Page2Row = 400, Page3Row = 600;

void EnterFourPageLayout();
void SetStartRow80(uint16_t row);
// A test made between the passes of planes 1 and 2 of a copy.
using BetweenPlanes = void (*)();
void CopyPictureToPage(uint16_t page_offset, uint16_t first_row, BetweenPlanes between = nullptr);
void CopyPictureBehind(uint16_t page_offset, uint16_t first_row);
void LoadDacFromVideo();
// The mode-13h registers back, start address 0 through SetStartRow80.
void RestoreMode13();

// --- Opening sequence (opening.cpp) ---------------------------------------------

void PlayOpening();

// --- Opening flash, flicker and fades (opening_effects.cpp) ---------------------

void PlayOpeningEffects();

}  // namespace intro
