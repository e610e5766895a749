// The text pages' font: 41 glyphs of 14x12 in plane strips, 'A'-'Z', the
// digits, four punctuation marks and a blank, shaded from the top of the
// letters down through the text colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/content/glyph/coverage_colours.h"
#include "tools/content/glyph/font_face.h"
#include "tools/content/picture/image.h"
#include "tools/content/text/description.h"

namespace content {

struct TextFontStyle {
  std::string font = "DejaVuSans-Bold.ttf";
  double size = 13.0;        // pixels per em
  int baseline = 11;         // row of the baseline in the 12-row cell
  double top_light = 1.0;    // the level of full ink at the top row...
  double bottom_light = 0.6; // ...and at the bottom row
  ColourRange colours{168, 22};
};

TextFontStyle ParseTextFontStyle(const std::vector<Statement>& statements, ColourRange colours);

// The glyph number of a character, or none for a character the font lacks.
std::optional<uint8_t> GlyphNumber(char c);
// The character that glyph g shows (' ' for the blank).
char GlyphCharacter(int g);

// Glyph g as a 14x12 picture.
std::vector<IndexedImage> MakeTextGlyphs(const FontFace& font, const TextFontStyle& style);
// All glyphs one after another in plane strips.
std::vector<uint8_t> TextFontBytes(const std::vector<IndexedImage>& glyphs);

}  // namespace content
