// The loader's main body: start-up, the five steps of the show, each ending
// with the Exec of a part file, and the restore at the end.
#include <array>

#include "kit/exec_part.h"
#include "kit/exit_codes.h"
#include "kit/keyboard.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "loader/loader.h"
#include "pc/rt/crt.h"
#include "pc/rt/dos.h"
#include "pc/rt/program.h"

namespace loader {

uint16_t BasePort;
uint16_t DmaIrq;
bool ForceVga;
bool ForceSb;
bool NoSb;
bool BadParameter;
bool UseDriverFile;
uint8_t SavedVideoMode;
FarPtr SavedTimerVector;
uint16_t ChildExitCode;
uint16_t DosErrorCode;

namespace {

constexpr uint16_t DefaultBasePort = 0x220;
constexpr uint16_t DefaultDmaIrq = 7;
constexpr uint8_t TimerTickVector = 0x1C;
constexpr uint8_t CriticalErrorVector = 0x24;
constexpr uint16_t QuitWithNormalEnd = QuitExitCode;  // termination type 0 in the high byte

constexpr char PartFileTemplate[] = "!kv.{0}";
constexpr uint16_t PartDigitIndex = 5;  // the sixth character

// A vector on which the run time installs a handler at program start, and
// the value that is not installed at the moment (the value the vector had
// before the program started, or the run time's handler while it is set
// aside). Our run time installs no handler of its own, so the table is
// empty; the swap below would exchange every entry.
struct RunTimeVector {
  uint8_t number;
  FarPtr other;
};
std::array<RunTimeVector, 0> RunTimeVectors{};

void SetStartValues() {
  BasePort = DefaultBasePort;
  DmaIrq = DefaultDmaIrq;
  ForceVga = false;
  ForceSb = false;
  NoSb = false;
  BadParameter = false;
  UseDriverFile = false;
}

// The Exec parameter block, the same for every run, and the first part's name.
void SetExecParams() {
  PrepareExecParamBlock();
  dos::WriteFar(PartFileName.ptr(), PartFileTemplate, sizeof PartFileTemplate);
}

void SetBiosMode(uint8_t mode) {
  dos::Regs r;
  r.ax = mode;
  dos::intr(0x10, r);
}

void ShowStep(int step) {
  switch (step) {
    case 1:  // first run of the intro program
      WriteMailbox(MailboxRun::FirstIntro);
      ExecPart();
      break;
    case 2:  // the second effect part
      ShowTitlePicture();
      WriteMailbox(MailboxRun::Water);
      SetPartDigit('2');
      VoiceToPlay = TitleLoop();
      StartVoice();
      if (DelReleased()) RestoreAndExit();
      ExecPart();
      break;
    case 3:  // the logo preparer
      ShowTitleStrip();
      WriteMailbox(MailboxRun::LogoPrep);
      SetPartDigit('4');
      VoiceToPlay = StripLoop();
      StartVoice();
      if (DelReleased()) RestoreAndExit();
      ExecPart();
      break;
    case 4:  // the final part
      dos::outport(SequencerIndexPort, 0xFF02);  // map mask: all planes
      WriteMailbox(MailboxRun::Final);
      SetPartDigit('3');
      if (DelReleased()) RestoreAndExit();
      ExecPart();
      break;
    case 5:  // closing run of the intro program
      SetPartDigit('0');
      ShowTitlePicture();
      if (DelReleased()) RestoreAndExit();
      dos::outportb(SequencerIndexPort, 0x02);  // map mask: all planes
      dos::outportb(SequencerDataPort, 0xFF);
      WriteMailbox(MailboxRun::ClosingIntro);
      ExecPart();
      RestoreAndExit();
  }
}

}  // namespace

dos::FarBlock PartFileName("PartFileName", 14);

uint8_t PartDigit() { return dos::peekb(PartFileName.at(PartDigitIndex)); }

void SetPartDigit(uint8_t digit) { dos::pokeb(PartFileName.at(PartDigitIndex), digit); }

void RunParts() {
  SetStartValues();
  ReadSwitches();
  if (BadParameter) {
    crt::WriteLn("Please enter parameter commands with '/' and in capital letters!");
    dos::Halt(PlainExitCode);
  }
  if (UseDriverFile) LoadDriverFile();
  if (NoSb) {
    BasePort = 0;
    DmaIrq = 0;
    ForceSb = true;
  }
  CheckPartFiles();
  Require286();
  SavedTimerVector = dos::GetIntVec(TimerTickVector);
  SavedVideoMode = GetVideoMode();
  if (!ForceVga) CheckVga();
  MaskKeyboardIrq();
  SetExecParams();
  InitVoiceDriver();
  SetBiosMode(0x13);
  SwapRunTimeVectors();
  dos::SetIntVec(CriticalErrorVector, dos::RegisterHandler(&CriticalErrorHandler));

  for (int step = 1; step <= 5; ++step) ShowStep(step);
}

void ExecPart() {
  ResetCriticalErrorCount();
  ExecOutcome run = ::ExecPart(PartFileName.ptr());
  if (run.dos_error) {
    DosErrorCode = run.dos_error;
    ReportLoadError(uint8_t(PartDigit() - '0'));
  }
  ChildExitCode = run.child_exit_code;
  if (ChildExitCode == QuitWithNormalEnd) RestoreAndExit();
}

void RestoreAndExit() {
  SwapRunTimeVectors();
  SetBiosMode(SavedVideoMode);
  UnmaskKeyboardIrq();
  dos::SetIntVec(TimerTickVector, SavedTimerVector);
  CloseVoiceDriver();
  dos::Halt(PlainExitCode);
}

void SwapRunTimeVectors() {
  for (RunTimeVector& v : RunTimeVectors) {
    FarPtr current = dos::GetIntVec(v.number);
    dos::SetIntVec(v.number, v.other);
    v.other = current;
  }
}

}  // namespace loader

KV_PROGRAM("!KV.EXE", 48 * 1024, 6000, loader::RunParts)
