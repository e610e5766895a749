/*
 * Renders glyphs through FreeType into Coverage bitmaps. Load leaves a sized and weighted outline
 * in the face's single glyph slot, and Draw shifts and renders whatever is there, so a Draw must
 * follow the Load of its own glyph. RasterizeText therefore loads its letters twice, first to
 * place them and then to render them. The size and slot change even though the FontFace is passed
 * as const.
 */
#include "tools/content/glyph/glyph_rasterizer.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include FT_OUTLINE_H

namespace content {
namespace {

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Rejects a byte that cannot start a sequence, and a sequence cut off by the end of the
    // string.
    if (extra < 0 || i + extra >= s.size()) throw std::invalid_argument("bad UTF-8");
    // The mask keeps the lead byte's payload: C3h A9h leaves 3, then 3 * 64 + 29h gives E9h.
    char32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(code);
    i += extra + 1;
  }
  return out;
}

// A glyph's outline loaded at the style's size and weight, not yet rendered.
struct LoadedGlyph {
  FT_UInt index = 0;
  double advance = 0.0;  // pixels
  FT_BBox ink{};         // 26.6 pixels
};

void SetSize(const FontFace& font, const GlyphStyle& style) {
  // FreeType takes 26.6 fixed point, and at 72 dpi a point is a pixel, so size 16.0 becomes 1024.
  FT_F26Dot6 size = static_cast<FT_F26Dot6>(std::lround(style.size * 64.0));
  if (FT_Set_Char_Size(font.face(), 0, size, 72, 72) != 0) throw std::runtime_error("bad font size");
}

LoadedGlyph Load(const FontFace& font, char32_t code, const GlyphStyle& style) {
  FT_Face face = font.face();
  LoadedGlyph g;
  g.index = FT_Get_Char_Index(face, code);
  // Index 0 is the font's missing-glyph shape. A space may fall back to it because it is never
  // drawn.
  if (g.index == 0 && code != ' ') {
    throw std::runtime_error(font.path() + " has no glyph for code " + std::to_string(code));
  }
  // Embedded bitmaps are refused because the weight and the subpixel shift work on outlines.
  FT_Int32 flags = FT_LOAD_NO_BITMAP | (style.hinting ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING);
  if (FT_Load_Glyph(face, g.index, flags) != 0) throw std::runtime_error("FreeType cannot load a glyph");
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) throw std::runtime_error("glyph is not an outline");
  if (style.weight != 0.0) {
    FT_Pos strength = static_cast<FT_Pos>(std::lround(style.weight * 64.0));
    FT_Outline_EmboldenXY(&slot->outline, strength, strength);
    // Emboldening grows the outline up and to the right; keep it on the baseline.
    FT_Outline_Translate(&slot->outline, -strength / 2, -strength / 2);
  }
  // The advance grows with the weight, so thickened letters do not close up on each other.
  g.advance = slot->advance.x / 64.0 + style.weight;
  // Measured after the weight is applied, so centring and line width use the final shape.
  FT_Outline_Get_CBox(&slot->outline, &g.ink);
  return g;
}

// Renders the glyph in the face's slot with its origin at (x, baseline) of
// `out`, keeping the larger coverage where glyphs overlap.
void Draw(const FontFace& font, double x, int baseline, Coverage& out) {
  FT_GlyphSlot slot = font.face()->glyph;
  // The whole part of x picks the column and the fraction moves the outline before rendering:
  // 10.25 gives column 10 and a shift of 16/64. floor keeps the fraction positive for negative x
  // too.
  double whole = std::floor(x);
  FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(std::lround((x - whole) * 64.0)), 0);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) throw std::runtime_error("FreeType cannot render");
  const FT_Bitmap& b = slot->bitmap;
  int left = static_cast<int>(whole) + slot->bitmap_left;
  // bitmap_top counts upwards from the baseline: with baseline 15 and bitmap_top 12 the first row
  // is 3.
  int top = baseline - slot->bitmap_top;
  for (unsigned row = 0; row < b.rows; ++row) {
    for (unsigned col = 0; col < b.width; ++col) {
      int px = left + static_cast<int>(col);
      int py = top + static_cast<int>(row);
      if (!out.Contains(px, py)) continue;
      // Rows lie pitch bytes apart, which can be more than the width.
      uint8_t v = b.buffer[row * b.pitch + col];
      uint8_t& dst = out.at(px, py);
      if (v > dst) dst = v;
    }
  }
}

}  // namespace

Coverage RasterizeGlyph(const FontFace& font, char32_t code, const GlyphCell& cell, const GlyphStyle& style) {
  SetSize(font, style);
  LoadedGlyph g = Load(font, code, style);
  Coverage out(cell.width, cell.height, 0);
  if (code == ' ') return out;
  double x = cell.x_offset;
  if (cell.align == CellAlign::Centre) {
    double ink_left = g.ink.xMin / 64.0;
    double ink_width = (g.ink.xMax - g.ink.xMin) / 64.0;
    // x is the origin, not the ink's edge: in a 16-pixel cell, ink 12 wide starting 1 right of the
    // origin gives x = 2 - 1, and the ink starts at column 2.
    x += (cell.width - ink_width) / 2.0 - ink_left;
  }
  Draw(font, x, cell.baseline, out);
  return out;
}

Coverage RasterizeText(const FontFace& font, const std::string& text, const GlyphStyle& style,
                       const TextLayout& layout) {
  std::u32string codes = DecodeUtf8(text);
  SetSize(font, style);
  FT_Face face = font.face();
  // First pass: where each letter goes.
  std::vector<double> xs;
  double pen = 0.0;
  double right = 0.0;
  FT_UInt previous = 0;
  for (char32_t c : codes) {
    LoadedGlyph g = Load(font, c, style);
    // Kerning belongs to a pair, so it moves the pen before the second letter is placed; the first
    // letter has no partner.
    if (previous != 0 && FT_HAS_KERNING(face)) {
      FT_Vector k;
      FT_Get_Kerning(face, previous, g.index, FT_KERNING_UNFITTED, &k);
      pen += k.x / 64.0;
    }
    xs.push_back(pen);
    // Ink may reach beyond the advance, so the farther of the two counts. Tracking is added to the
    // pen afterwards and leaves no gap behind the last letter.
    right = std::max(right, pen + std::max(g.advance, g.ink.xMax / 64.0));
    pen += g.advance + layout.tracking;
    previous = g.index;
  }
  int width = static_cast<int>(std::ceil(right)) + 2 * layout.margin;
  // Empty text without a margin still gets one column.
  Coverage out(std::max(width, 1), layout.height, 0);
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == ' ') continue;
    // The first pass left the last letter in the slot, so each one is loaded again before it is
    // drawn.
    Load(font, codes[i], style);
    Draw(font, xs[i] + layout.margin, layout.baseline, out);
  }
  return out;
}

}  // namespace content
