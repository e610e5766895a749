// !kv.{2}: the water part's variables and routines, shared by its modules.
// One module of global variables and procedures; each .cpp file holds one
// step of it (main flow, split screen and text window, water, balls, colour
// bars, opening and ending, music table).
#pragma once

#include <cstdint>

#include "pc/api/machine_interface.h"
#include "pc/rt/far_block.h"

namespace water {

using pc::FarPtr;

// --- Main flow (main_flow.cpp) ---------------------------------------------

// The scene: picture, palette and the two sprites, carried as one block.
inline constexpr uint16_t SceneWidth = 320;
inline constexpr uint16_t SceneHeight = 200;
inline constexpr uint16_t ScenePictureOffset = 0;
inline constexpr uint16_t ScenePaletteOffset = 64000;
inline constexpr uint16_t BallSpriteOffset = 64768;
inline constexpr uint16_t MirrorSpriteOffset = 65091;
inline constexpr uint32_t SceneBlockSize = 65499;
extern dos::FarBlock SceneBlock;

inline constexpr FarPtr VideoMemory{0xA000, 0x0000};

void RunSecondPart();
void WaitRetraceOnMasked();
void BuildMotionTables();
void SetUpScene();
void LoadDacFromVideo();
// The frame step of the wait loop and the music loop, in its two halves:
// the text window and the bars, then the balls, the water and the start
// address.
void FrameStepWindowAndBars();
void FrameStepScene();
[[noreturn]] void QuitPart();
// The low byte of the loader's VoiceStatus word reads 0.
bool VoiceStatusZero();

// A run of pixels of the stored picture.
void ReadScenePixels(uint16_t x, uint16_t y, uint8_t* dst, uint16_t count);

// --- Split screen and text window (text_window.cpp) -------------------------

inline constexpr uint16_t WindowStartAtReset = 11440;
inline constexpr uint16_t DrawPositionAtReset = 46076;
inline constexpr uint16_t StripRows = 47;
inline constexpr uint16_t StripWidth = 4;
inline constexpr uint16_t StripBytes = StripRows * StripWidth;  // 188
inline constexpr uint16_t FontStrips = 324;
inline constexpr uint32_t WindowFontSize = uint32_t(FontStrips) * StripBytes;  // 60,912
inline constexpr uint16_t GlyphStartEntries = 32;
inline constexpr uint8_t FirstGlyphCode = 0x41;
inline constexpr uint8_t StartGlyphCode = 0x5E;
inline constexpr uint8_t GlyphEndMark = 0xFF;
inline constexpr uint32_t WindowTextSize = 5669;
inline constexpr uint8_t WindowResetCode = 0xB1;
inline constexpr uint8_t WindowPauseCode = 0xB2;
inline constexpr uint8_t WindowTextEnd = 0x40;
inline constexpr uint8_t WindowPauseFrames = 255;

extern dos::FarBlock WindowFont;
extern dos::FarBlock GlyphStartTable;
extern dos::FarBlock WindowText;
extern uint16_t WindowStart;
extern uint16_t DrawPosition;
extern uint16_t StripOffset;
extern uint16_t TextPos;
extern uint8_t WindowPause;

void EnterSplitLayout();
void SetUpTextWindow();
void ScrollTextWindow();

// --- Water (water.cpp) ------------------------------------------------------

inline constexpr uint16_t WaveTableSize = 101;
inline constexpr uint16_t WaterRows = 36;
inline constexpr uint16_t WaterRowPixels = 270;
inline constexpr uint16_t WaterBufferColumn = 25;  // picture column of a row's first stored pixel
inline constexpr uint16_t HorizonRow = 95;
inline constexpr uint16_t OffsetRows = 50;
inline constexpr uint8_t StillRowOffset = 10;
inline constexpr uint16_t RowsPerDraw = 6;

extern uint8_t WaveTable[WaveTableSize];
extern uint8_t WaterBuffer[WaterRows][WaterRowPixels];
extern uint8_t RowOffset[OffsetRows];
extern uint8_t WaterRowCount;
extern uint16_t WaveIndex;

void InitRowOffsets();
void BuildWaveTable();
void CopyWaterBuffer();
void DrawWaterRows();
void AdvanceWaves();
void RepaintWaterEdge();

// --- Balls and their mirror images (balls.cpp) ------------------------------

inline constexpr uint16_t BallPathSize = 81;
inline constexpr uint16_t BallLap = 80;
inline constexpr uint16_t BallRows = 17;
inline constexpr uint16_t BallColumns = 19;
inline constexpr uint16_t MirrorRowBytes = 24;
inline constexpr uint16_t MirrorDrawnRows = 12;
inline constexpr uint16_t BallLeftTurn = 10;
inline constexpr uint16_t BallRightTurn = 290;

struct Ball {
  uint16_t path[BallPathSize];  // BallPath: the top row at each step
  uint16_t step;                // BallStep
  uint16_t x;                   // BallX
  uint8_t dir;                  // BallDir: 1 right, 0 left
};
extern Ball Ball1;
extern Ball Ball2;
extern uint8_t BallSprite[BallRows][BallColumns];
extern uint8_t MirrorSprite[BallRows][MirrorRowBytes];

void CopySprites();
void BuildBallPaths();
void SetBallDirections();
void DrawBall1();
void DrawBall2();
void RestoreBallRows1();
void RestoreBallRows2();

// --- Colour bars (colour_bars.cpp) -------------------------------------------

inline constexpr uint16_t BarFrameCount = 154;
inline constexpr uint16_t BarFrameBytes = 399;
inline constexpr uint16_t BarLogoBytes = 270;  // colours 165..254
inline constexpr uint8_t BarLogoFirstColour = 165;
inline constexpr uint8_t BarWaterFirstColour = 64;

extern dos::FarBlock ColourBarFrames;
extern uint16_t BarFrame;
extern uint16_t BarPhase;

void SetUpColourBars();
void StepColourBars();

// --- Opening and ending (opening_ending.cpp) --------------------------------

inline constexpr uint16_t FadePaletteBytes = 768;
inline constexpr uint16_t BallFadeFrameCount = 40;
inline constexpr uint16_t BallFadeBytes = 48;  // colours 111..126

extern uint8_t FadePalette[FadePaletteBytes];
// Computed at the opening into the part's memory (where each frame's
// write is seen as work between the opening's Del tests).
extern dos::FarBlock BallFadeFrames;
extern uint16_t BallFadeOffset;

// Fade divisors as exact fractions: d(k) in twentieths, e(m) in quarters.
uint16_t FadeDivisorTwentieths(uint16_t k);
uint16_t BallFadeDivisorQuarters(uint16_t m);

void PlayWaterOpening();
void PlayWaterEnding();
void SendFadeLow();
void SendFadeHigh();
void SendBallFade();
void BrightenStepLow();
void BrightenStepHigh();

// --- Music table (music_table.cpp) ------------------------------------------

inline constexpr uint8_t LastPlayEntry = 37;
inline constexpr uint8_t RestartPlayEntry = 6;
inline constexpr uint8_t PlayIndexBeforeMusic = 4;
inline constexpr uint8_t EndingPlayEntry = 1;

FarPtr WaterEndingSample();
void BuildPlayList();

}  // namespace water
