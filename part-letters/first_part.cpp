// The first effect part's main flow: the start-up in its order, the frame
// loop with its page flip, and the two endings (Space: scroll-out and music
// fade, exit 77; Del released: the quit step, exit 211).
#include "kit/exit_codes.h"
#include "kit/keyboard.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "kit/startup_check.h"
#include "kit/voice_playback.h"
#include "part-letters/letters.h"
#include "pc/rt/dos.h"
#include "pc/rt/program.h"

namespace letters {

uint16_t PageOffset;
uint16_t PauseFrames;
uint16_t TextIndex;

namespace {

// The frame loop ends on Space pressed, or on Del released at a second read.
bool FrameLoopEnds() {
  if (dos::inportb(KeyboardDataPort) == SpacePressCode) return true;
  return dos::inportb(KeyboardDataPort) == DelReleaseCode;
}

// The intro program's loop has been left: wait, without a retrace wait,
// until its last pass has ended or Del is released.
void WaitIntroLoopEnd() {
  while (!VoiceIdle() && dos::inportb(KeyboardDataPort) != DelReleaseCode) {
  }
}

void FrameLoop() {
  do {
    WaitRetraceOn();
    EraseSlotBands();
    ScrollStep();
    FlipPage();
    DrawSlotLetters();
    if (VoiceIdle()) PlayNext();
  } while (!FrameLoopEnds());
}

}  // namespace

// The voice is stopped first: a block of this part's music may be playing
// from memory that DOS frees at the exit.
void QuitStep() {
  StopVoice();
  LeaveTwoPageLayout();
  dos::Halt(QuitExitCode);
}

void RunFirstPart() {
  CheckMailbox(FirstPartNotLoaded);
  MaskKeyboardIrq();
  BuildLetterWave();
  PageOffset = PageOffset0;
  PauseFrames = 0;
  EnterTwoPageLayout();
  LoadPicturePages();
  TextIndex = 0;
  ResetLetterSlots();
  BuildPlayList();
  DropIn();
  BreakVoiceLoop();
  WaitIntroLoopEnd();
  if (DelReleased()) QuitStep();
  ScrollStep();

  FrameLoop();

  if (DelReleased()) QuitStep();
  ScrollOut();
  FadeOutMusic();
  LeaveTwoPageLayout();
  dos::Halt(PartDoneExitCode);
}

}  // namespace letters

// The code and tables are about 16 KB; the carried data is in FarBlocks.
KV_PROGRAM("!kv.{1}", 16 * 1024, 2048, letters::RunFirstPart)
