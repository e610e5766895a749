// The answer to /?: a full text screen of the switches, a notice, the
// makers' contact and the product line, up until a key is pressed.
#include <string>
#include <string_view>

#include "kit/exit_codes.h"
#include "loader/loader.h"
#include "pc/rt/crt.h"
#include "pc/rt/dos.h"

namespace loader {
namespace {

constexpr int ScreenColumns = 80;
constexpr uint8_t BoxLineChar = 0xC4;  // the horizontal single line of code page 437

struct HelpRow {
  int row;
  int column;  // 0: centred on the row
  const char* text;
};

constexpr HelpRow HelpRows[] = {
    {4, 33, "HELP SCREEN:"},
    {5, 3, "Switches: /NOSB    Don't use the Soundblaster Card"},
    {6, 13, "/Bxxx    Base address $xxx of Soundblaster"},
    {7, 13, "/Ix      Use interrupt number x"},
    {8, 13, "/FSB     Force Soundblaster (USE ONLY WHEN REALLY AVAILABLE!)"},
    {9, 13, "/FVGA    Force VGA-Graphic (MISUSE MAY CAUSE DAMAGED!)"},
    {10, 13, "/L       Load CT-VOICE.DRV if implemented is incompatible"},
    {12, 3, "We at ZELKO are alway trying our best to deliver working stuff. If never-"},
    {13, 3, "theless the demo doesn't seem to work on your system then please get in"},
    {14, 3, "touch with us! The demo has been tested on several machines including the"},
    {15, 3, "80286 (8/16Mhz) and 80386 (10/12/20/33Mhz) with several standard and non-"},
    {16, 3, "standard graphic adapters. (On fast 386 slow down bus speed to fix colors)"},
    {18, 37, "ZELKO"},
    // The makers' contact.
    {19, 0, "ZELKO Demo Crew"},
    {20, 0, "Box 256, Raster Lane 13"},
    {21, 0, "Vectorville, Demoland"},
};

// Columns count from 1, hence the + 1: the 15 characters of "ZELKO Demo Crew" give 65 / 2 + 1 =
// 33.
int CentredColumn(std::string_view text) { return int(ScreenColumns - text.size()) / 2 + 1; }

// Fills the full width and writes no line end, so the callers place the cursor with GotoXY before
// the next text.
void WriteBoxLine() { crt::Write(std::string(ScreenColumns, char(BoxLineChar))); }

void WaitForKey() {
  dos::Regs r;
  // Function 0 of the BIOS keyboard interrupt waits for a key and takes it out of the buffer.
  r.ax = 0x0000;
  dos::intr(0x16, r);
}

}  // namespace

void SetCursorShape(uint8_t shape) {
  dos::Regs r;
  r.ax = 0x0100;
  r.cx = shape == 0 ? 0x2000 : 0x0607;
  dos::intr(0x10, r);
}

void ShowHelp() {
  SetCursorShape(0);
  crt::ClrScr();
  WriteBoxLine();
  crt::GotoXY(37, 2);
  crt::WriteLn("ZELKO");
  WriteBoxLine();
  for (const HelpRow& h : HelpRows) {
    // Column 0 can mean centred because no real column has that number.
    crt::GotoXY(h.column ? h.column : CentredColumn(h.text), h.row);
    crt::WriteLn(h.text);
  }
  crt::GotoXY(1, 22);
  WriteBoxLine();
  crt::GotoXY(33, 23);
  crt::WriteLn("!KALVORENDIUM");
  WriteBoxLine();
  crt::GotoXY(73, 25);
  // Seven characters from column 73 end at column 79, so the last cell of the bottom row stays
  // free and the screen does not scroll.
  crt::Write("<SPACE>");
  WaitForKey();
  SetCursorShape(2);
  // The program ends here, so the Help case in ReadSwitches needs no break.
  dos::Halt(PlainExitCode);
}

}  // namespace loader
