// Text mode's page 0 as the BIOS keeps it: 80x25 cells (character, then
// attribute) at B800h and the cursor.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct TextScreen {
  static constexpr int kColumns = 80, kRows = 25;
  std::array<uint8_t, kColumns * kRows * 2> cells{};
  uint8_t cursor_col = 0, cursor_row = 0;
  bool cursor_visible = true;

  uint8_t Char(int row, int col) const { return cells[size_t(row * kColumns + col) * 2]; }
  uint8_t Attribute(int row, int col) const { return cells[size_t(row * kColumns + col) * 2 + 1]; }
};

}  // namespace pc
