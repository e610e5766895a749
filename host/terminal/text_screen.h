// The machine's 80x25 text screen as a front end holds it.
#pragma once

#include <array>
#include <cstdint>

namespace host {

struct TextScreen {
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  std::array<uint8_t, kCols * kRows * 2> cells{};  // character, then attribute
  uint8_t cursor_col = 0, cursor_row = 0;
  bool cursor_visible = true;

  uint8_t Char(int row, int col) const { return cells[(row * kCols + col) * 2]; }
  uint8_t Attr(int row, int col) const { return cells[(row * kCols + col) * 2 + 1]; }

  bool operator==(const TextScreen&) const = default;
};

}  // namespace host
