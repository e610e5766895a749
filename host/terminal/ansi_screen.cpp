/*
 * Turns a text screen into the bytes that make a terminal show it. Draw compares the screen with
 * last_ and sends each run of changed cells through MoveTo and PutCell. row_, attr_ and
 * cursor_shown_ mirror the terminal's state, so the returned strings must reach it in order, with
 * nothing else moving its cursor in between.
 */
#include "host/terminal/ansi_screen.h"

#include <algorithm>

#include "host/cp437.h"

namespace host {
namespace {

// The PC's colour numbers (blue = 1, red = 4) as ANSI ones (red = 1, blue = 4).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendCsi(int n, char final, std::string& out) {
  out += "\x1b[";
  out += std::to_string(n);
  out += final;
}

}  // namespace

AnsiScreen::AnsiScreen(int term_cols, int term_rows)
    : cols_(std::clamp(term_cols, 1, TextScreen::kCols)),
      rows_(std::clamp(term_rows, 1, TextScreen::kRows)),
      erase_right_(term_cols > TextScreen::kCols) {}

// The column isn't tracked: a carriage return, then a move right, works from any column. From row
// 3 to row 1, column 7 it sends ESC [2A, CR, ESC [7C.
void AnsiScreen::MoveTo(int row, int col, std::string& out) {
  if (row < row_) AppendCsi(row_ - row, 'A', out);
  if (row > row_) AppendCsi(row - row_, 'B', out);
  out += '\r';
  if (col > 0) AppendCsi(col, 'C', out);
  row_ = row;
}

void AnsiScreen::PutCell(uint8_t ch, uint8_t attr, std::string& out) {
  if (attr != attr_) {
    // Attribute 1Fh gives foreground 90 + 7 = 97 and background 40 + 4 = 44. The leading 0 in the
    // sequence ends an earlier cell's blinking.
    int fg = (attr & 0x08 ? 90 : 30) + kAnsiColour[attr & 7];
    int bg = 40 + kAnsiColour[(attr >> 4) & 7];
    out += "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg);
    if (attr & 0x80) out += ";5";
    out += 'm';
    attr_ = attr;
  }
  out += Cp437ToUtf8(ch);
}

std::string AnsiScreen::Draw(const TextScreen& screen) {
  std::string out;
  bool first = !last_;
  if (first) {
    // Room for the drawing below the current line (the terminal scrolls if
    // it must), then back to its first line.
    out += '\r';
    out.append(size_t(rows_ - 1), '\n');
    if (rows_ > 1) AppendCsi(rows_ - 1, 'A', out);
    row_ = 0;
    cursor_shown_ = true;
  } else if (*last_ == screen) {
    return out;
  }

  for (int row = 0; row < rows_; ++row) {
    int col = 0;
    while (col < cols_) {
      auto changed = [&](int c) {
        return first || screen.Char(row, c) != last_->Char(row, c) ||
               screen.Attr(row, c) != last_->Attr(row, c);
      };
      if (!changed(col)) {
        ++col;
        continue;
      }
      MoveTo(row, col, out);
      for (; col < cols_ && changed(col); ++col) PutCell(screen.Char(row, col), screen.Attr(row, col), out);
    }
    // Only on a wider terminal: at equal width the cursor still stands on the last column, and the
    // erase would wipe the character just drawn there.
    if (first && erase_right_) {
      out += "\x1b[0m\x1b[K";
      // The reset made the known attribute stale; -1 equals no attribute byte, so the next cell
      // sends its colours.
      attr_ = -1;
    }
  }

  bool show = screen.cursor_visible && screen.cursor_row < rows_ && screen.cursor_col < cols_;
  if (show) MoveTo(screen.cursor_row, screen.cursor_col, out);
  if (show != cursor_shown_) {
    out += show ? "\x1b[?25h" : "\x1b[?25l";
    cursor_shown_ = show;
  }
  last_ = screen;
  return out;
}

std::string AnsiScreen::Leave() const {
  if (!last_) return {};
  std::string out = "\x1b[0m\x1b[?25h";
  if (row_ < rows_ - 1) AppendCsi(rows_ - 1 - row_, 'B', out);
  out += "\r\n";
  return out;
}

}  // namespace host
