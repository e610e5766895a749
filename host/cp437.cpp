/*
 * Maps character codes to UTF-8 strings held in static tables, and uses that mapping to turn a
 * cell buffer into text. Codes below 32, plain ASCII, 127 and the upper half are each looked up
 * separately. The returned pointers stay valid for the whole run, so callers need not copy or free
 * them.
 */
#include "host/cp437.h"

namespace host {
namespace {

const char* const kHigh[128] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};

const char* const kLow[32] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};

// Each entry is a character and the zero left by initialisation, so it serves as a C string; 'A'
// (65) is entry 33.
struct AsciiTable {
  char c[96][2];
  constexpr AsciiTable() : c{} {
    for (int i = 0; i < 95; ++i) c[i][0] = char(32 + i);
  }
};
constexpr AsciiTable kAscii;

}  // namespace

const char* Cp437ToUtf8(uint8_t c) {
  if (c < 32) return kLow[c];
  if (c < 127) return kAscii.c[c - 32];
  if (c == 127) return "⌂";
  return kHigh[c - 128];
}

std::string TextScreenLines(const uint8_t* cells) {
  // Stays -1 on a blank screen, which then gives an empty string.
  int last = -1;
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col) {
      uint8_t ch = cells[(row * 80 + col) * 2];
      // Attributes are not looked at, so a row of coloured blanks counts as empty.
      if (ch != ' ' && ch != 0) last = row;
    }
  std::string out;
  for (int row = 0; row <= last; ++row) {
    int end = 80;
    while (end > 0) {
      uint8_t ch = cells[(row * 80 + end - 1) * 2];
      if (ch != ' ' && ch != 0) break;
      --end;
    }
    for (int col = 0; col < end; ++col) out += Cp437ToUtf8(cells[(row * 80 + col) * 2]);
    out += '\n';
  }
  return out;
}

}  // namespace host
