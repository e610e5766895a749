// Glyphs and lines of text as anti-aliased coverage bitmaps.
//
// A glyph goes into a cell of a given size with its baseline on a given row;
// a line of text gets a bitmap as wide as its letters. Weight thickens
// (positive) or thins (negative) every stroke by that many pixels.
#pragma once

#include <string>

#include "tools/content/glyph/font_face.h"
#include "tools/content/picture/image.h"

namespace content {

struct GlyphStyle {
  double size = 16.0;    // pixels per em
  double weight = 0.0;   // pixels added to each stroke's width
  bool hinting = true;   // FreeType's light hinting: crisper at small sizes
};

enum class CellAlign {
  Centre,  // the glyph's ink centred across the cell, x_offset added
  Left,    // the glyph's origin at x_offset
};

struct GlyphCell {
  int width = 16;
  int height = 16;
  int baseline = 12;  // row of the baseline, counted from the cell's top
  CellAlign align = CellAlign::Centre;
  double x_offset = 0.0;
};

// Ink outside the cell is cut off.
Coverage RasterizeGlyph(const FontFace& font, char32_t code, const GlyphCell& cell, const GlyphStyle& style);

struct TextLayout {
  int height = 16;
  int baseline = 12;      // row of the baseline
  double tracking = 0.0;  // pixels added between letters
  int margin = 0;         // blank columns on both sides
};

// A line of UTF-8 text with the font's kerning.
Coverage RasterizeText(const FontFace& font, const std::string& text, const GlyphStyle& style,
                       const TextLayout& layout);

}  // namespace content
