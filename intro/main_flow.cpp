// The intro program's main body: which run this is, from the Mailbox's run
// marker; the opening and the two picture shows and the hand-over to
// !kv.{1} on the first run; the title fade-out and the closing picture on
// the closing run; and the end steps of both.
#include <string>

#include "intro/intro.h"
#include "kit/exec_part.h"
#include "kit/exit_codes.h"
#include "kit/gif_decoder.h"
#include "kit/keyboard.h"
#include "kit/mailbox.h"
#include "kit/palette_fade.h"
#include "kit/retrace.h"
#include "kit/startup_check.h"
#include "pc/rt/dos.h"
#include "pc/rt/dos_calls.h"
#include "pc/rt/program.h"

namespace intro {
namespace {

constexpr uint16_t PictureBufferParagraphs = PictureBufferBytes / 16;
constexpr uint8_t OutOfMemoryExitCode = 203;
constexpr uint16_t PageTableDraws = 2;
constexpr uint16_t PageTableRow = Page2Row;  // the second form of the lightning
constexpr uint16_t QuitWithNormalEnd = QuitExitCode;  // termination type 0 in the high byte
constexpr char PartFileText[] = "!kv.{1}";
constexpr uint8_t FirstPartDigit = 1;

}  // namespace

bool ClosingRun;
FarPtr PictureBuffer;
uint16_t PageTable[PageTableEntries];
dos::FarBlock PartFileName("PartFileName", 14);
uint16_t DosErrorCode;
uint16_t ChildExitCode;

void QuitIfDelReleased() {
  if (DelReleased()) dos::Halt(QuitExitCode);
}

void AllocatePictureBuffer() {
  uint16_t segment = 0;
  if (dos::AllocateMemory(PictureBufferParagraphs, segment) != 0) {
    dos::WriteStdout("Error 203: not enough memory for the picture buffer\r\n");
    dos::Halt(OutOfMemoryExitCode);
  }
  PictureBuffer = FarPtr{segment, 0};
}

// The run time's generator at its start value: the first 64 draws.
void FillPageTable() {
  for (uint16_t& entry : PageTable) entry = uint16_t(dos::Random(PageTableDraws) * PageTableRow);
}

void CheckMailboxIntro() {
  RequireVideoMode13(IntroNotLoaded);
  uint8_t marker = ReadRunMarker();
  if (marker == NormalRunMarker) ClosingRun = false;
  else if (marker == ClosingRunMarker) ClosingRun = true;
  else ReportNotLoaded(IntroNotLoaded);
  VoiceDriverPtr = ReadMailboxPtr(Mailbox::VoiceDriverPtr);
  PalettePtr = ReadMailboxPtr(Mailbox::PalettePtr);
  VoiceStatusPtr = ReadMailboxPtr(Mailbox::VoiceStatusPtr);
}

void RunIntroOutro() {
  AllocatePictureBuffer();
  FillPageTable();
  CheckMailboxIntro();
  if (ClosingRun) FadeCallerPaletteWith(WaitNextRetrace);
  EnterFourPageLayout();
  MaskKeyboardIrq();
  if (ClosingRun) PlayClosingRun();
  else PlayFirstRun();
  EndRun();
}

void PlayFirstRun() {
  PlayOpening();

  VoiceToPlay = CyclingSample1.ptr();
  DecodeGif(CyclingPicture1.ptr(), PictureBuffer);
  QuitIfDelReleased();
  ShowCyclingPicture();

  VoiceToPlay = CyclingSample2.ptr();
  DecodeGif(CyclingPicture2.ptr(), PictureBuffer);
  QuitIfDelReleased();
  ShowCyclingPicture();

  PrepareExecParamBlock();
  dos::WriteFar(PartFileName.ptr(), PartFileText, sizeof PartFileText);
  WriteMailboxForFirstPart();
  VoiceToPlay = IntroLoop.ptr();
  StartVoice();
  QuitIfDelReleased();

  ExecOutcome outcome = ExecPart(PartFileName.ptr());
  if (outcome.dos_error != 0) {
    DosErrorCode = outcome.dos_error;
    ReportLoadErrorQuit(FirstPartDigit);
  }
  ChildExitCode = outcome.child_exit_code;
  if (ChildExitCode == QuitWithNormalEnd) dos::Halt(QuitExitCode);
}

// Written under the plane settings the second show left: map mask and Read
// Map Select on plane 3, so every byte lands in plane 3, where the first
// effect part reads it back before it writes any VGA register.
void WriteMailboxForFirstPart() {
  WriteMailboxPtr(Mailbox::PalettePtr, PaletteBuffer.ptr());
  WriteMailboxPtr(Mailbox::VoiceDriverPtr, VoiceDriverPtr);
  WriteMailboxPtr(Mailbox::VoiceStatusPtr, VoiceStatusPtr);
  WriteMailboxPtr(Mailbox::SamplePtr, IntroLoop.ptr());
  WriteRunMarker(NormalRunMarker);
}

void PlayClosingRun() {
  SetStartRow80(Page3Row);  // blank since the layout's clear
  DecodeGif(ClosingPicture.ptr(), PictureBuffer);
  QuitIfDelReleased();
  ShowClosingPicture();
}

void EndRun() {
  QuitIfDelReleased();
  RestoreMode13();
  dos::FreeMemory(PictureBuffer.seg);
  dos::Halt(PlainExitCode);
}

void ReportLoadErrorQuit(uint8_t digit) {
  dos::Regs r;
  r.ax = 0x0003;
  dos::intr(0x10, r);
  std::string text =
      "\r\n\r\n"
      "Sorry Dude!\r\n"
      "there was an error loading the intro-file: !KV.{" + std::to_string(digit) + "}\r\n"
      "DOS ERROR NUMBER: " + std::to_string(DosErrorCode) + "\r\n"
      "There might be an error on your loading device! For a complete version please\r\n"
      "get in touch with ZELKO! (Address available by /? in the loader!)\r\n"
      "\r\n";
  dos::WriteStdout(text);
  UnmaskKeyboardIrq();
  dos::Halt(QuitExitCode);
}

}  // namespace intro

// Code and static data (about 20 KB of code, the decoder's 32 KB of tables,
// the variables), and a stack of 7,000 bytes; the carried data lies in its
// blocks.
KV_PROGRAM("!kv.{0}", 56 * 1024, 7000, intro::RunIntroOutro)
