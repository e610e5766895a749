#include "tools/content/part-letters/letter_font.h"

#include <algorithm>
#include <cmath>

#include "tools/content/glyph/font_face.h"
#include "tools/content/glyph/glyph_rasterizer.h"
#include "tools/content/glyph/plane_strips.h"

namespace content {
namespace {

constexpr int kOversample = 8;  // glyphs are drawn 8 times larger, then averaged down
constexpr int kInkLeft = 1;      // the ink area starts inside the rim
constexpr int kInkTop = 1;

struct FontSettings {
  std::string file;
  int ink_width = 12;
  int ink_height = 16;
  double threshold = 0.42;
};

FontSettings ReadSettings(const std::vector<Statement>& description) {
  for (const Statement& s : description) {
    if (s.keyword != "font") s.Fail("unknown statement '" + s.keyword + "'");
    return FontSettings{s.Text("file"), s.Integer("ink_width"), s.Integer("ink_height"), s.Number("threshold")};
  }
  throw DescriptionError("font description: no 'font' statement");
}

// The glyph's ink, cut to its bounding box and averaged into a
// width x height area (narrower letters keep their shape, wide ones are
// squeezed to the width).
Image<double> FitInk(const Coverage& big, int max_width, int height) {
  int x0 = big.width, x1 = -1, y0 = big.height, y1 = -1;
  for (int y = 0; y < big.height; ++y) {
    for (int x = 0; x < big.width; ++x) {
      if (big.at(x, y) > 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  double bw = x1 - x0 + 1, bh = y1 - y0 + 1;
  int width = std::clamp(int(std::lround(bw * height / bh)), 4, max_width);
  Image<double> ink(width, height, 0.0);
  constexpr int kSub = 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double sum = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          int bx = x0 + int((x + (sx + 0.5) / kSub) * bw / width);
          int by = y0 + int((y + (sy + 0.5) / kSub) * bh / height);
          sum += big.Get(bx, by) / 255.0;
        }
      }
      ink.at(x, y) = sum / (kSub * kSub);
    }
  }
  return ink;
}

// Copper to gold lettering: brightest at the top, a dark band below the
// middle, light again at the foot; edges facing the upper left catch the
// light, edges facing down and right fall into shadow.
IndexedImage ShadeGlyph(const Image<double>& ink, double threshold, int ink_width, int ink_height) {
  IndexedImage glyph(kGlyphWidth, kGlyphHeight, 0);
  int left = kInkLeft + (ink_width - ink.width) / 2;
  auto inked = [&](int x, int y) {
    int ix = x - left, iy = y - kInkTop;
    return ink.Contains(ix, iy) && ink.at(ix, iy) >= threshold;
  };
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      if (inked(x, y)) {
        double v = double(y - kInkTop) / (ink_height - 1);
        double metal = 0.55 + 0.45 * std::cos(v * 5.2);  // bright top, dark band, lighter foot
        if (!inked(x - 1, y) || !inked(x, y - 1)) metal += 0.35;
        if (!inked(x + 1, y) || !inked(x, y + 1)) metal -= 0.3;
        int level = std::clamp(int(std::lround(1 + metal / 1.35 * 14)), 1, kLetterColours - 1);
        glyph.at(x, y) = uint8_t(kLetterColour0 + level);
      } else {
        bool rim = false;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) rim = rim || inked(x + dx, y + dy);
        }
        if (rim) glyph.at(x, y) = uint8_t(kLetterColour0);
      }
    }
  }
  return glyph;
}

}  // namespace

std::string GlyphCharacters() { return "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789"; }

LetterFont MakeLetterFont(const std::vector<Statement>& description, const std::string& font_dir) {
  FontSettings settings = ReadSettings(description);
  FontFace face(font_dir + "/" + settings.file);
  LetterFont font;
  std::string characters = GlyphCharacters();
  for (int g = 0; g < kGlyphCount; ++g) {
    IndexedImage glyph(kGlyphWidth, kGlyphHeight, 0);
    if (g < kDrawnGlyphs) {
      int size = settings.ink_height * kOversample;
      GlyphCell cell{size * 2, size * 2, int(size * 1.6), CellAlign::Centre, 0.0};
      Coverage big = RasterizeGlyph(face, char32_t(characters[size_t(g)]), cell, GlyphStyle{size * 1.3, 0.0, false});
      glyph = ShadeGlyph(FitInk(big, settings.ink_width, settings.ink_height), settings.threshold,
                         settings.ink_width, settings.ink_height);
    }
    std::vector<uint8_t> blocks = PlaneStrips(glyph);
    font.bytes.insert(font.bytes.end(), blocks.begin(), blocks.end());
    font.glyphs.push_back(std::move(glyph));
  }
  return font;
}

}  // namespace content
