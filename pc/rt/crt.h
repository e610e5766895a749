// The run time's screen console: text straight into the text screen at
// B800h at the cursor, in the current attribute. CR and LF move the cursor
// as on a terminal, a character in column 80 wraps to the next row, the
// last row scrolls. The attribute is the one found at the cursor when the
// console is first used, with the blink bit cleared. If the screen is not in
// a text mode when something is written, BIOS mode 3 is set first.
// Columns and rows are counted from 1.
#pragma once

#include <cstdint>
#include <string_view>

namespace crt {

void Write(std::string_view text);
void WriteLn(std::string_view text = {});
void WriteChar(uint8_t c);
void GotoXY(int col, int row);
void ClrScr();
int WhereX();
int WhereY();
uint8_t TextAttr();

}  // namespace crt
