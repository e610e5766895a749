/*
 * Checks AnsiScreen by its effect: its bytes are fed to Vt, a small terminal model, whose grid,
 * colours and cursor are compared with the text screen. The sized test takes a first drawing, a
 * small update and the leaving through terminals of several sizes. Vt fails the test on a final
 * byte or colour number it doesn't know, so new kinds of output need support there first.
 */
#include "host/terminal/ansi_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cp437.h"

namespace host {
namespace {

// A terminal that interprets what AnsiScreen writes the way xterm does:
// relative moves that stop at the edges, a pending wrap after the last
// column, scrolling at the bottom, erase from the cursor, SGR colours.
class Vt {
 public:
  struct Cell {
    char32_t ch = U' ';
    // 39 and 49 are the SGR default colours, which no attribute maps to, so a cell that was never
    // drawn doesn't pass for a drawn one.
    int fg = 39, bg = 49;
    bool blink = false;
  };

  Vt(int cols, int rows) : cols_(cols), rows_(rows), grid_(size_t(rows), std::vector<Cell>(size_t(cols))) {}

  // Writes straight into the grid: the cursor stays, nothing wraps, and the text must fit the row.
  void Put(int row, const std::u32string& text) {
    for (size_t i = 0; i < text.size(); ++i) grid_[row][i].ch = text[i];
  }
  void SetCursor(int row, int col) { row_ = row, col_ = col; }

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      uint8_t b = uint8_t(bytes[i]);
      if (b == 0x1b) {
        i = Escape(bytes, i + 1);
      } else if (b == '\r') {
        col_ = 0, wrap_ = false, ++i;
      } else if (b == '\n') {
        LineFeed(), ++i;
      } else {
        char32_t cp;
        // The lead byte gives the length, and the mask keeps its payload bits. E2 94 80 has n = 3:
        // E2h & 0Fh = 2, then 94h after the second byte and 2500h after the third.
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        cp = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (uint8_t(bytes[i + k]) & 0x3F);
        i += size_t(n);
        Print(cp);
      }
    }
  }

  const Cell& at(int row, int col) const { return grid_[row][col]; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool cursor_visible() const { return cursor_visible_; }
  int scrolled() const { return scrolled_; }
  int fg() const { return fg_; }

 private:
  // Takes the index after ESC and returns the one after the final byte, where Feed goes on.
  size_t Escape(const std::string& s, size_t i) {
    EXPECT_EQ(s[i], '[');
    ++i;
    bool priv = s[i] == '?';
    if (priv) ++i;
    // Starting with one 0 makes a missing parameter read as 0. "0;97;44" becomes {0, 97, 44}.
    std::vector<int> params{0};
    while (s[i] >= '0' && s[i] <= ';') {
      if (s[i] == ';') params.push_back(0);
      else params.back() = params.back() * 10 + (s[i] - '0');
      ++i;
    }
    char final = s[i++];
    // For moves, a missing or zero count means 1. The colour and cursor cases read params itself,
    // where 0 has its own meaning.
    int n = std::max(params[0], 1);
    wrap_ = false;
    switch (final) {
      case 'A': row_ = std::max(row_ - n, 0); break;
      case 'B': row_ = std::min(row_ + n, rows_ - 1); break;
      case 'C': col_ = std::min(col_ + n, cols_ - 1); break;
      case 'K':
        // The erase begins with the cursor's own cell, so one sent while the cursor is on the last
        // column would show up as a lost character.
        for (int c = col_; c < cols_; ++c) grid_[row_][c] = Cell{U' ', fg_, bg_, false};
        break;
      case 'm':
        for (int p : params) {
          if (p == 0) fg_ = 39, bg_ = 49, blink_ = false;
          else if (p == 5) blink_ = true;
          else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) fg_ = p;
          else if (p >= 40 && p <= 47) bg_ = p;
          else ADD_FAILURE() << "SGR " << p;
        }
        break;
      case 'h':
      case 'l':
        // The only mode accepted is private mode 25, the cursor's visibility.
        EXPECT_TRUE(priv && params[0] == 25);
        cursor_visible_ = final == 'h';
        break;
      default:
        ADD_FAILURE() << "unexpected sequence ending in " << final;
    }
    return i;
  }

  void LineFeed() {
    // At the bottom the top line is dropped and a blank one added, so the cursor's row stays
    // inside the grid. The count lets the test tell how far the prompt moved up.
    if (++row_ == rows_) {
      grid_.erase(grid_.begin());
      grid_.emplace_back(size_t(cols_));
      row_ = rows_ - 1;
      ++scrolled_;
    }
  }

  void Print(char32_t cp) {
    // The wrap waits for the next character. A full row therefore doesn't scroll the terminal by
    // itself, even on the bottom line.
    if (wrap_) {
      col_ = 0, wrap_ = false;
      LineFeed();
    }
    grid_[row_][col_] = Cell{cp, fg_, bg_, blink_};
    if (col_ == cols_ - 1) wrap_ = true;
    else ++col_;
  }

  int cols_, rows_;
  std::vector<std::vector<Cell>> grid_;
  int row_ = 0, col_ = 0;
  // Set once the last column is printed, while col_ stays on that column.
  bool wrap_ = false;
  int fg_ = 39, bg_ = 49;
  bool blink_ = false;
  bool cursor_visible_ = true;
  int scrolled_ = 0;
};

// One character in a 1 by 1 terminal only leaves a wrap pending, so it is still in the grid when
// read.
char32_t Decode(const char* utf8) {
  Vt vt(1, 1);
  vt.Feed(utf8);
  return vt.at(0, 0).ch;
}

void Write(TextScreen& s, int row, int col, const std::string& text, uint8_t attr = 0x07) {
  for (size_t i = 0; i < text.size(); ++i) {
    // Each cell is a character byte and then its attribute, 80 cells to a row: row 3, column 10 is
    // cell 250, bytes 500 and 501.
    s.cells[(row * 80 + col + int(i)) * 2] = uint8_t(text[i]);
    s.cells[(row * 80 + col + int(i)) * 2 + 1] = attr;
  }
}

// A screen like the loader's help: box lines, text, colours, blinking.
TextScreen SampleScreen() {
  TextScreen s;
  for (int i = 0; i < 80 * 25; ++i) s.cells[i * 2] = ' ', s.cells[i * 2 + 1] = 0x07;
  for (int row : {0, 2, 21, 23})
    for (int col = 0; col < 80; ++col) s.cells[(row * 80 + col) * 2] = 0xC4;
  Write(s, 1, 36, "ZELKO");
  Write(s, 4, 2, "Switches: /NOSB", 0x1F);
  // Codes outside ASCII, in a blinking attribute: 8Ch is foreground 91 on background 40.
  Write(s, 10, 0, "\x01\xDB\xB3\xE1\x9C", 0x8C);
  Write(s, 24, 72, "<SPACE>");
  s.cursor_visible = false;
  return s;
}

// The table is repeated here so that a wrong entry in the drawing code shows as a mismatch.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // PC colour number to ANSI
int AnsiFg(uint8_t attr) { return (attr & 8 ? 90 : 30) + kAnsi[attr & 7]; }
int AnsiBg(uint8_t attr) { return 40 + kAnsi[attr >> 4 & 7]; }

// The drawing at `top` in the terminal shows the visible part of `s`.
void ExpectShows(const Vt& vt, int top, const TextScreen& s, int cols, int rows) {
  for (int r = 0; r < std::min(rows, 25); ++r)
    for (int c = 0; c < std::min(cols, 80); ++c) {
      const Vt::Cell& cell = vt.at(top + r, c);
      uint8_t attr = s.Attr(r, c);
      // ASSERT leaves this function at the first wrong cell, which spares a failure for each of up
      // to 2000 cells. The calling test goes on.
      ASSERT_EQ(cell.ch, Decode(Cp437ToUtf8(s.Char(r, c)))) << "row " << r << " col " << c;
      ASSERT_EQ(cell.fg, AnsiFg(attr)) << "row " << r << " col " << c;
      ASSERT_EQ(cell.bg, AnsiBg(attr)) << "row " << r << " col " << c;
      ASSERT_EQ(cell.blink, (attr & 0x80) != 0);
    }
}

struct Terminal {
  int cols, rows, cursor_row;  // where the shell left the cursor
};

class AnsiScreenTest : public ::testing::TestWithParam<Terminal> {};

TEST_P(AnsiScreenTest, DrawsBelowThePromptAndUpdatesOnlyWhatChanged) {
  const Terminal t = GetParam();
  Vt vt(t.cols, t.rows);
  vt.Put(0, U"earlier output");
  // The prompt stands on the row above the cursor, so cursor_row must be at least 1.
  vt.Put(t.cursor_row - 1, U"$ kalvorendium /?");
  vt.SetCursor(t.cursor_row, 0);

  AnsiScreen screen(t.cols, t.rows);
  TextScreen s = SampleScreen();
  vt.Feed(screen.Draw(s));
  int shown = std::min(t.rows, 25);
  // Where the drawing starts once the terminal has scrolled. With 30 rows and the cursor on row
  // 29, top is min(29, 30 - 25) = 5, and 24 lines have scrolled off.
  int top = std::min(t.cursor_row, t.rows - shown);
  ExpectShows(vt, top, s, t.cols, t.rows);
  EXPECT_EQ(vt.scrolled(), t.cursor_row - top);
  // With top at 0 the drawing fills the terminal and the prompt has scrolled away.
  if (top > 0) {
    EXPECT_EQ(vt.at(top - 1, 0).ch, U'$');  // the prompt stays above the drawing
  }
  EXPECT_FALSE(vt.cursor_visible());

  // One cell and the cursor change: a few bytes, and the terminal follows.
  Write(s, 3, 10, "X", 0x4E);
  s.cursor_visible = true;
  // This position and the changed cell lie inside the smallest terminal too, 40 by 10, so the same
  // expectations hold for every size.
  s.cursor_row = 5, s.cursor_col = 7;
  std::string update = screen.Draw(s);
  // The longest update is 37 bytes: 11 to reach the cell, 10 for its colours, 1 character, 9 to
  // reach the cursor's place and 6 to show it.
  EXPECT_LT(update.size(), 40u);
  vt.Feed(update);
  ExpectShows(vt, top, s, t.cols, t.rows);
  EXPECT_TRUE(vt.cursor_visible());
  EXPECT_EQ(vt.row(), top + 5);
  EXPECT_EQ(vt.col(), 7);
  // The same screen again sends nothing, not even a cursor move.
  EXPECT_EQ(screen.Draw(s), "");

  // Leaving: the cursor at the start of the line below the drawing, in
  // plain attributes and shown.
  vt.Feed(screen.Leave());
  EXPECT_EQ(vt.col(), 0);
  EXPECT_EQ(vt.fg(), 39);
  EXPECT_TRUE(vt.cursor_visible());
  // Counted back from the cursor, since Leave may scroll the terminal by a line and make top out
  // of date.
  int last = vt.row() - 1;
  ASSERT_GE(last, 0);
  for (int c = 0; c < std::min(t.cols, 80); ++c)
    EXPECT_EQ(vt.at(last, c).ch, Decode(Cp437ToUtf8(s.Char(shown - 1, c))));
  for (int c = 0; c < t.cols; ++c) EXPECT_EQ(vt.at(vt.row(), c).ch, U' ');
}

INSTANTIATE_TEST_SUITE_P(Sizes, AnsiScreenTest,
                         ::testing::Values(Terminal{100, 40, 3},    // room below the prompt
                                           Terminal{80, 30, 29},    // prompt at the bottom: scrolls
                                           Terminal{80, 25, 24},    // exactly the screen's size
                                           Terminal{40, 10, 5}));   // too small: the top left shows

// Cells of one attribute in one run need no codes between them, so the 80 line characters must
// stand side by side in the output.
TEST(AnsiScreen, TheBoxLineIsTheHorizontalLine) {
  AnsiScreen screen(80, 25);
  std::string out = screen.Draw(SampleScreen());
  std::string line;
  for (int i = 0; i < 80; ++i) line += "\u2500";
  EXPECT_NE(out.find(line), std::string::npos);
}

TEST(AnsiScreen, NothingDrawnLeavesNothing) { EXPECT_EQ(AnsiScreen(80, 25).Leave(), ""); }

}  // namespace
}  // namespace host
