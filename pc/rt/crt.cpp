// The screen console over the text screen at B800h and the BIOS cursor.
#include "pc/rt/crt.h"

#include "pc/rt/dos.h"

namespace crt {
namespace {

constexpr int kCols = 80;
constexpr int kRows = 25;
constexpr uint16_t kTextSeg = 0xB800;

// After first use the position here leads and SyncCursor copies it to the BIOS; ReadCursor goes
// the other way, only when Ready calls for it.
struct Console {
  bool ready = false;
  uint8_t attr = 0x07;
  int col = 0, row = 0;  // 0-based
};

Console& Con() {
  static Console c;
  return c;
}

uint8_t BiosMode() {
  dos::Regs r;
  r.ax = 0x0F00;
  dos::intr(0x10, r);
  return r.al();
}

void SyncCursor() {
  dos::Regs r;
  r.ax = 0x0200;
  r.bx = 0;
  r.dx = uint16_t((Con().row << 8) | Con().col);
  dos::intr(0x10, r);
}

void ReadCursor() {
  dos::Regs r;
  r.ax = 0x0300;
  r.bx = 0;
  dos::intr(0x10, r);
  // Clamping keeps Cell inside the 80 by 25 screen whatever position the BIOS reports.
  Con().row = r.dh() < kRows ? r.dh() : kRows - 1;
  Con().col = r.dl() < kCols ? r.dl() : kCols - 1;
}

dos::FarPtr Cell(int col, int row) {
  // Two bytes a cell, character then attribute: column 79 of row 24 is at offset 3998.
  return dos::FarPtr{kTextSeg, uint16_t((row * kCols + col) * 2)};
}

// Makes sure the screen is a text screen and the console knows its cursor
// and attribute.
void Ready() {
  Console& c = Con();
  uint8_t mode = BiosMode();
  bool text = mode <= 3 || mode == 7;
  if (!text) {
    dos::Regs r;
    r.ax = 0x0003;
    dos::intr(0x10, r);
  }
  // A mode set moves the BIOS cursor, so the position is read again, but an attribute already
  // taken is kept.
  if (!c.ready || !text) {
    ReadCursor();
    if (!c.ready) c.attr = uint8_t(dos::peekb(Cell(c.col, c.row) + 1) & 0x7F);
    c.ready = true;
  }
}

void ScrollUp() {
  uint8_t row[kCols * 2];
  // Going from the top down, a row is read before the next pass overwrites it.
  for (int r = 1; r < kRows; ++r) {
    dos::ReadFar(Cell(0, r), row, sizeof row);
    dos::WriteFar(Cell(0, r - 1), row, sizeof row);
  }
  for (int x = 0; x < kCols; ++x) {
    row[x * 2] = ' ';
    row[x * 2 + 1] = Con().attr;
  }
  dos::WriteFar(Cell(0, kRows - 1), row, sizeof row);
}

void LineFeed() {
  Console& c = Con();
  if (++c.row >= kRows) {
    c.row = kRows - 1;
    ScrollUp();
  }
}

// Moves only the console's own cursor; callers run Ready first and SyncCursor after the last
// character. Bell is dropped, and backspace steps left without erasing, stopping at column 0.
void Put(uint8_t ch) {
  Console& c = Con();
  switch (ch) {
    case '\r':
      c.col = 0;
      return;
    case '\n':
      LineFeed();
      return;
    case 7:
      return;
    case 8:
      if (c.col > 0) --c.col;
      return;
    default:
      break;
  }
  dos::pokeb(Cell(c.col, c.row), ch);
  dos::pokeb(Cell(c.col, c.row) + 1, c.attr);
  // The wrap happens at once, not at the next character, so filling the bottom right cell scrolls
  // the screen.
  if (++c.col >= kCols) {
    c.col = 0;
    LineFeed();
  }
}

}  // namespace

void Write(std::string_view text) {
  Ready();
  for (char ch : text) Put(uint8_t(ch));
  SyncCursor();
}

void WriteLn(std::string_view text) {
  Ready();
  for (char ch : text) Put(uint8_t(ch));
  Put('\r');
  Put('\n');
  SyncCursor();
}

void WriteChar(uint8_t c) {
  Ready();
  Put(c);
  SyncCursor();
}

void GotoXY(int col, int row) {
  // Ready comes before the range check, so even a rejected position can set mode 3.
  Ready();
  if (col < 1 || col > kCols || row < 1 || row > kRows) return;
  Con().col = col - 1;
  Con().row = row - 1;
  SyncCursor();
}

void ClrScr() {
  Ready();
  uint8_t line[kCols * 2];
  for (int x = 0; x < kCols; ++x) {
    line[x * 2] = ' ';
    line[x * 2 + 1] = Con().attr;
  }
  for (int r = 0; r < kRows; ++r) dos::WriteFar(Cell(0, r), line, sizeof line);
  Con().col = 0;
  Con().row = 0;
  SyncCursor();
}

int WhereX() {
  Ready();
  return Con().col + 1;
}

int WhereY() {
  Ready();
  return Con().row + 1;
}

uint8_t TextAttr() {
  Ready();
  return Con().attr;
}

}  // namespace crt
