// A part file that DOS cannot run ends the show with a report on the text
// screen; a critical error while DOS loads one is answered with a pause and
// a retry.
#include <string>

#include "kit/exit_codes.h"
#include "kit/keyboard.h"
#include "kit/retrace.h"
#include "loader/loader.h"
#include "pc/rt/crt.h"
#include "pc/rt/dos.h"

namespace loader {
namespace {

constexpr uint16_t NotEnoughMemory = 8;
constexpr uint16_t CriticalErrorWaitFrames = 251;
constexpr uint8_t RetryAnswer = 1;
constexpr uint8_t FailAnswer = 3;

// The keyboard interrupt is masked during the show, so a drive that never
// becomes ready would be retried for ever: after this many retries in a row
// within one Exec the next critical error is answered Fail, and the Exec
// fails (DOS error 83).
constexpr uint16_t MaxRetriesInARow = 10;

uint16_t RetriesInARow;

}  // namespace

void ReportLoadError(uint8_t digit) {
  CloseVoiceDriver();
  dos::Regs r;
  r.ax = 0x0003;
  dos::intr(0x10, r);
  SwapRunTimeVectors();
  if (DosErrorCode == NotEnoughMemory) ReportNoMemory();
  crt::ClrScr();
  crt::WriteLn();
  crt::WriteLn();
  crt::WriteLn("Sorry Dude!");
  crt::WriteLn("there was an error loading the intro-file: !KV.{" + std::to_string(digit) + "}");
  crt::WriteLn("DOS ERROR NUMBER: " + std::to_string(DosErrorCode));
  crt::WriteLn("There might be an error on your loading device! For a complete version please");
  crt::WriteLn("get in touch with ZELKO! (Address available by /? in the loader!)");
  crt::WriteLn();
  UnmaskKeyboardIrq();
  dos::Halt(PlainExitCode);
}

void ReportNoMemory() {
  crt::WriteLn();
  crt::WriteLn();
  crt::WriteLn("Sorry Dude!");
  crt::WriteLn("there doesn't seem to be enough memory free to run");
  crt::WriteLn("KALVORNDIUM! This error will probably have occured in the last");
  crt::WriteLn("part.. You will need about 560KB free memory before running the");
  crt::WriteLn("demonstration! Please remove all resident drivers or any memory");
  crt::WriteLn("consuming programs like Tabbit Shellman etc.");
  UnmaskKeyboardIrq();
  dos::Halt(PlainExitCode);
}

void CriticalErrorHandler(pc::Regs& regs) {
  if (RetriesInARow >= MaxRetriesInARow) {
    RetriesInARow = 0;
    regs.set_al(FailAnswer);
    return;
  }
  ++RetriesInARow;
  for (uint16_t wait = 0; wait < CriticalErrorWaitFrames; ++wait) WaitNextRetrace();
  regs.set_al(RetryAnswer);
}

void ResetCriticalErrorCount() { RetriesInARow = 0; }

}  // namespace loader
