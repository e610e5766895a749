/*
 * Turns a style description into a shaded bitmap font and its stored bytes. ParseTextFontStyle
 * reads the style, MakeTextGlyphs rasterizes the character behind each glyph number and maps its
 * ink to palette colours, and TextFontBytes joins the pictures in plane strips. GlyphNumber and
 * GlyphCharacter must stay inverses of each other, so that encoded text matches the pictures.
 */
#include "tools/content/part-final/text_font.h"

#include <algorithm>
#include <cmath>

#include "tools/content/glyph/glyph_rasterizer.h"
#include "tools/content/glyph/plane_strips.h"
#include "tools/content/part-final/final_layout.h"

namespace content {

TextFontStyle ParseTextFontStyle(const std::vector<Statement>& statements, ColourRange colours) {
  TextFontStyle st;
  st.colours = colours;
  bool found = false;
  for (const Statement& s : statements) {
    if (s.keyword != "font") s.Fail("unknown statement '" + s.keyword + "'");
    found = true;
    // Each attribute falls back to the value held so far, so a second 'font' statement changes
    // only what it names.
    st.font = s.Text("file", st.font);
    st.size = s.Number("size", st.size);
    st.baseline = s.Integer("baseline", st.baseline);
    st.top_light = s.Number("top_light", st.top_light);
    st.bottom_light = s.Number("bottom_light", st.bottom_light);
    if (st.baseline < 1 || st.baseline > kGlyphHeight) s.Fail("the baseline lies in the cell");
  }
  if (!found) throw DescriptionError("the text font has no 'font' statement");
  return st;
}

// Lower-case letters have no glyph, so callers must test for nullopt before using the number.
std::optional<uint8_t> GlyphNumber(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A');
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(kFirstDigitGlyph + (c - '0'));
  for (size_t i = 0; i < kPunctuationGlyphs.size(); ++i) {
    if (kPunctuationGlyphs[i] == c) return static_cast<uint8_t>(kFirstDigitGlyph + 10 + i);
  }
  if (c == ' ') return static_cast<uint8_t>(kBlankGlyph);
  return std::nullopt;
}

char GlyphCharacter(int g) {
  if (g < 26) return static_cast<char>('A' + g);
  if (g < kFirstDigitGlyph + 10) return static_cast<char>('0' + (g - kFirstDigitGlyph));
  if (g < kBlankGlyph) return kPunctuationGlyphs[g - kFirstDigitGlyph - 10];
  return ' ';
}

std::vector<IndexedImage> MakeTextGlyphs(const FontFace& font, const TextFontStyle& style) {
  std::vector<IndexedImage> glyphs;
  const GlyphCell cell{kGlyphWidth, kGlyphHeight, style.baseline};
  const int top = style.colours.count - 1;
  for (int g = 0; g < kGlyphCount; ++g) {
    Coverage k = RasterizeGlyph(font, static_cast<char32_t>(GlyphCharacter(g)), cell, GlyphStyle{style.size});
    IndexedImage out(kGlyphWidth, kGlyphHeight, 0);
    for (int y = 0; y < kGlyphHeight; ++y) {
      double light = style.top_light + (style.bottom_light - style.top_light) * y / (kGlyphHeight - 1);
      for (int x = 0; x < kGlyphWidth; ++x) {
        double level = k.at(x, y) / 255.0 * light;
        // With 22 colours from 168, top is 21: full ink under light 1.0 gives colour 189 in the
        // top row; under 0.6 in the bottom row it gives 12.6, rounded to 13, so 181. Index 0
        // leaves the pixel at 0 rather than 168, and the cap matters for a light above 1.
        int index = static_cast<int>(std::lround(level * top));
        if (index > 0) out.at(x, y) = static_cast<uint8_t>(style.colours.first + std::min(index, top));
      }
    }
    glyphs.push_back(std::move(out));
  }
  return glyphs;
}

std::vector<uint8_t> TextFontBytes(const std::vector<IndexedImage>& glyphs) {
  std::vector<uint8_t> out;
  for (const IndexedImage& g : glyphs) {
    std::vector<uint8_t> strips = PlaneStrips(g);
    out.insert(out.end(), strips.begin(), strips.end());
  }
  return out;
}

}  // namespace content
