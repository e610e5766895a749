// The scroller's letter font: 40 glyphs of 16x19 pixels (A to Z, 1 to 9,
// then five empty glyphs), each stored as four blocks of 76 bytes, block q
// holding glyph columns q, q + 4, q + 8, q + 12 row by row. Pixel 0 is
// transparent; the letters use colours 160 to 175.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/picture/image.h"
#include "tools/content/text/description.h"

namespace content {

constexpr int kGlyphCount = 40;
constexpr int kGlyphWidth = 16;
constexpr int kGlyphHeight = 19;
constexpr int kGlyphBytes = 304;
constexpr int kDrawnGlyphs = 35;    // A-Z, 1-9
constexpr int kLetterColour0 = 160;  // the dark rim
constexpr int kLetterColours = 16;

// The characters of glyphs 0 to 34.
std::string GlyphCharacters();

struct LetterFont {
  std::vector<IndexedImage> glyphs;  // 40 images of 16x19
  std::vector<uint8_t> bytes;        // 12,160 bytes in the block layout
};

// From font.txt: "font file=<ttf> ink_width=12 ink_height=16 threshold=0.42".
LetterFont MakeLetterFont(const std::vector<Statement>& description, const std::string& font_dir);

}  // namespace content
