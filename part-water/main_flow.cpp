// The part's main body: start-up, the opening, the wait for the loader's
// sample, the music loop until Space or Del, and the ending.
#include <cstdint>

#include "kit/exit_codes.h"
#include "kit/keyboard.h"
#include "kit/palette_fade.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "kit/startup_check.h"
#include "kit/vga_registers.h"
#include "kit/voice_playback.h"
#include "kv_data_part_water.h"
#include "part-water/water.h"
#include "pc/rt/dos.h"
#include "pc/rt/program.h"

namespace water {
namespace {

// Runs the part from start to exit and supplies the frame steps and picture access that the other
// files call. A frame has two halves: text window and colour bars right after the retrace begins,
// then balls, water and the new start address. Both loops use the same halves and differ in how
// they wait and what ends them. Every way out restores the video mode before halting, with one
// exit code for a finished run and another for Del.
constexpr uint16_t PaletteBytes = 768;

uint8_t ReadKeyboardPort() { return dos::inportb(KeyboardDataPort); }

void WaitLoop() {
  do {
    WaitRetraceOn();
    FrameStepWindowAndBars();
    FrameStepScene();
  } while (!VoiceStatusZero() && !DelReleased());
}

// WaitRetraceOnMasked returns with interrupts off, so the window and bar step runs undisturbed
// after the retrace starts. Interrupts must come back on before the longer scene step.
void MusicLoop() {
  for (;;) {
    WaitRetraceOnMasked();
    FrameStepWindowAndBars();
    dos::enable();
    FrameStepScene();
    if (VoiceStatusZero()) PlayNext();
    if (ReadKeyboardPort() == SpacePressCode || ReadKeyboardPort() == DelReleaseCode) return;
  }
}

}  // namespace

dos::FarBlock SceneBlock("SceneBlock", kSceneBlock, kSceneBlockSize);

void RunSecondPart() {
  CheckMailbox(SecondPartNotLoaded);
  MaskKeyboardIrq();
  FadeCallerPalette();
  InitRowOffsets();
  CopySprites();
  BuildMotionTables();
  EnterSplitLayout();
  SetStartAddress(WindowStartAtReset);
  SetUpScene();
  PlayWaterOpening();
  BreakVoiceLoop();
  WaitLoop();
  // WaitLoop ends on a zero voice status or on Del, so the cause has to be tested again here. The
  // same holds after MusicLoop, where Space leads on to the ending.
  if (DelReleased()) QuitPart();
  StopVoice();
  BuildPlayList();
  PlayIndex = PlayIndexBeforeMusic;
  PlayNext();
  MusicLoop();
  if (DelReleased()) QuitPart();
  PlayWaterEnding();
  RestoreMode13();
  dos::Halt(PartDoneExitCode);
}

void WaitRetraceOnMasked() {
  dos::disable();
  PollRetrace(true);
}

void BuildMotionTables() {
  BuildWaveTable();
  BuildBallPaths();
}

void SetUpScene() {
  SetUpTextWindow();
  SetUpColourBars();
  SetBallDirections();
  WaterRowCount = 0;
  // The colours are read from the first 768 bytes of video memory, so this must come before the
  // loop below writes the picture over them.
  LoadDacFromVideo();
  uint8_t row[SceneWidth];
  for (uint16_t y = 0; y < SceneHeight; ++y) {
    ReadScenePixels(0, y, row, SceneWidth);
    dos::WriteFar(VideoMemory + uint32_t(y) * SceneWidth, row, SceneWidth);
  }
  CopyWaterBuffer();
}

void LoadDacFromVideo() {
  uint8_t colours[PaletteBytes];
  dos::ReadFar(VideoMemory, colours, PaletteBytes);
  dos::outportb(DacWriteIndexPort, 0);
  // Waiting for the retrace to end and then to begin catches a fresh one, never the tail of one
  // already running.
  WaitRetraceOff();
  WaitRetraceOn();
  for (uint8_t c : colours) dos::outportb(DacDataPort, c);
}

void FrameStepWindowAndBars() {
  ScrollTextWindow();
  StepColourBars();
}

void FrameStepScene() {
  // Restoring compares the current step with the next, so it must run before DrawBall1 and
  // DrawBall2 advance the steps.
  RestoreBallRows1();
  RestoreBallRows2();
  DrawBall1();
  DrawBall2();
  RepaintWaterEdge();
  DrawWaterRows();
  // The waves advance only when the row count is back at 0, so all rows of one pass use the same
  // wave state.
  if (WaterRowCount == 0) AdvanceWaves();
  SetStartAddress(WindowStart);
}

void QuitPart() {
  RestoreMode13();
  dos::Halt(QuitExitCode);
}

bool VoiceStatusZero() { return dos::peekb(VoiceStatusPtr) == 0; }

void ReadScenePixels(uint16_t x, uint16_t y, uint8_t* dst, uint16_t count) {
  dos::ReadFar(SceneBlock.at(uint16_t(ScenePictureOffset + y * SceneWidth + x)), dst, count);
}

}  // namespace water

// Code and globals about 24 KB (the water buffer, the sprite copies, the
// fade tables); the carried data lies in its far blocks.
KV_PROGRAM("!kv.{2}", 24 * 1024, 8 * 1024, water::RunSecondPart)
