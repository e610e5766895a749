// Draws the machine's text screen on an ANSI terminal, in the lines below
// where the first drawing began: characters as UTF-8, attributes as the 16
// ANSI colours (blink as SGR 5), and after the first drawing only the cells
// that changed. Moves are relative, so the lines the terminal showed before
// stay above the drawing. What does not fit a smaller terminal is left out.
#pragma once

#include <optional>
#include <string>

#include "host/terminal/text_screen.h"

namespace host {

class AnsiScreen {
 public:
  // The terminal's size in columns and rows.
  AnsiScreen(int term_cols, int term_rows);

  // The bytes that bring the terminal from what it shows to `screen`; the
  // first drawing also makes room for it. Empty when nothing changed.
  std::string Draw(const TextScreen& screen);
  // The bytes that leave the terminal as a shell expects it: attributes
  // reset, cursor shown, on the line below the drawing. Empty if nothing
  // was drawn.
  std::string Leave() const;

  bool drawn() const { return last_.has_value(); }
  int rows() const { return rows_; }
  // The row of the drawing (from 0) the terminal's cursor is on.
  int cursor_row() const { return row_; }

 private:
  void MoveTo(int row, int col, std::string& out);
  void PutCell(uint8_t ch, uint8_t attr, std::string& out);

  int cols_, rows_;
  bool erase_right_;  // the terminal is wider than the screen
  std::optional<TextScreen> last_;
  int row_ = 0;
  int attr_ = -1;  // the attribute the terminal writes with, -1 unknown
  bool cursor_shown_ = true;
};

}  // namespace host
