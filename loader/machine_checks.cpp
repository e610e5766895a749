// The start-up tests: all five part files open, an 80286 or later, a VGA
// with an analog display. Each failure ends the loader with a message before
// anything on the machine has changed.
#include "kit/exit_codes.h"
#include "loader/loader.h"
#include "pc/rt/crt.h"
#include "pc/rt/dos.h"
#include "pc/rt/dos_calls.h"

namespace loader {
namespace {

constexpr uint16_t UpperFlags = 0xF000;  // FLAGS bits 12-15
constexpr uint8_t DisplayCombinationKnown = 0x1A;
constexpr uint8_t LastNonAnalogDisplay = 6;

constexpr const char* NoVgaLines[5] = {
    "Sorry Dude!",
    "This 'KALVORENDIUM' is a demo programmed for VGA. There doesn't seem",
    "to be a VGA board present in your machine. If you're sure one is",
    "present then first try to reboot your machine and if this won't work",
    "use the force /FVGA option",
};

constexpr const char* NoAnalogLines[5] = {
    "Sorry Dude!",
    "This 'KALVORENDIUM' is a demo programmed for VGA analog. There seems",
    "to be a VGA board present, but it doesn't support the analog mode,",
    "which is required to run 'KALVRENDIUM'. Try to reboot your machine",
    "and if this won't do it then use the force /FVGA option",
};

// Either message in its frame: two line ends, the five lines, an empty line.
[[noreturn]] void ReportDisplay(const char* const (&lines)[5]) {
  crt::Write("\r\n\r\n");
  for (const char* line : lines) crt::WriteLn(line);
  crt::WriteLn();
  dos::Halt(PlainExitCode);
}

}  // namespace

void CheckPartFiles() {
  for (uint8_t d = '0'; d <= '4'; ++d) {
    dos::WriteFar(PartFileName.ptr(), "!kv.{ }", 8);
    SetPartDigit(d);
    uint16_t handle;
    if (dos::Open(PartFileName.ptr(), dos::OpenReadWrite, handle)) {
      crt::WriteLn("Incomplete Demo! - Use /? for help");
      dos::Halt(PlainExitCode);
    }
    dos::Close(handle);
  }
}

bool Is8086() {
  dos::setflags(uint16_t(dos::getflags() & ~UpperFlags));
  return (dos::getflags() & UpperFlags) == UpperFlags;
}

void Require286() {
  if (Is8086()) {
    crt::WriteLn("Sorry to run KALVORENDIUM you will at least need a 80286 processor!");
    dos::Halt(PlainExitCode);
  }
}

void CheckVga() {
  dos::Regs r;
  r.ax = 0x1A00;
  dos::intr(0x10, r);
  if (r.al() != DisplayCombinationKnown) ReportDisplay(NoVgaLines);
  if (r.bl() <= LastNonAnalogDisplay) ReportDisplay(NoAnalogLines);
}

}  // namespace loader
