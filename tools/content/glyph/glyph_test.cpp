/*
 * Checks glyph rendering, the mapping to colours and the strip orders. The rendering tests reduce
 * a bitmap with InkOf to its bounding box and summed coverage, and compare those with tolerances
 * rather than exact pixels. The strip tests use made-up pictures whose values depend on position,
 * so that a misplaced byte shows. The last test runs the three steps in a chain.
 */
#include <gtest/gtest.h>

#include "tools/content/glyph/coverage_colours.h"
#include "tools/content/glyph/glyph_rasterizer.h"
#include "tools/content/glyph/plane_strips.h"

namespace content {
namespace {

const std::string kFonts = KV_FONT_DIR;

struct Ink {
  // The box starts inside out so that the first inked pixel sets all four edges; a blank bitmap
  // keeps right and bottom at -1 and total at 0.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  long total = 0;
};

Ink InkOf(const Coverage& c) {
  Ink ink;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      if (c.at(x, y) > 0) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ink.total += c.at(x, y);
      }
  return ink;
}

class Glyphs : public ::testing::Test {
 protected:
  FontFace bold_{kFonts + "/DejaVuSans-Bold.ttf"};
  // 16 wide, 19 high, baseline 15, centred by default.
  GlyphCell cell_{16, 19, 15};
  GlyphStyle style_{16.0};
};

TEST_F(Glyphs, CapitalSitsOnTheBaselineCentredInTheCell) {
  Ink ink = InkOf(RasterizeGlyph(bold_, 'H', cell_, style_));
  // The baseline row is the first one below the letter, so a flat-footed capital ends on row 14.
  EXPECT_EQ(ink.bottom, cell_.baseline - 1);
  EXPECT_GE(ink.top, 2);
  // Compares the blank columns left and right of the ink; whole pixels can leave them one apart.
  EXPECT_LE(std::abs(ink.left - (cell_.width - 1 - ink.right)), 1);
}

TEST_F(Glyphs, DescenderReachesBelowTheBaseline) {
  EXPECT_GT(InkOf(RasterizeGlyph(bold_, 'g', cell_, style_)).bottom, cell_.baseline);
}

TEST_F(Glyphs, WeightThickensAndThins) {
  long normal = InkOf(RasterizeGlyph(bold_, 'O', cell_, style_)).total;
  long heavy = InkOf(RasterizeGlyph(bold_, 'O', cell_, GlyphStyle{16.0, 1.5})).total;
  long light = InkOf(RasterizeGlyph(bold_, 'O', cell_, GlyphStyle{16.0, -1.0})).total;
  // Summed coverage stands for inked area, which must change by more than a tenth.
  EXPECT_GT(heavy, normal * 11 / 10);
  EXPECT_LT(light, normal * 9 / 10);
}

TEST_F(Glyphs, LeftAlignedGlyphStartsAtItsOffset) {
  GlyphCell cell{32, 19, 15, CellAlign::Left, 10.0};
  Ink ink = InkOf(RasterizeGlyph(bold_, 'H', cell, style_));
  // The offset places the origin, and the letter's own side bearing may add up to two columns.
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.left, 12);
}

TEST_F(Glyphs, SpaceIsBlankAndAMissingGlyphIsAnError) {
  EXPECT_EQ(InkOf(RasterizeGlyph(bold_, ' ', cell_, style_)).total, 0);
  // A private-use code, which the test expects the font to lack.
  EXPECT_THROW(RasterizeGlyph(bold_, 0xE000, cell_, style_), std::runtime_error);
}

TEST_F(Glyphs, TextLineIsAsWideAsItsLettersAndKeepsTheBaseline) {
  TextLayout layout{24, 18, 0.0, 2};
  Coverage one = RasterizeText(bold_, "KALV", style_, layout);
  Coverage two = RasterizeText(bold_, "KALVKALV", style_, layout);
  layout.tracking = 3.0;
  Coverage spaced = RasterizeText(bold_, "KALVKALV", style_, layout);
  EXPECT_EQ(one.height, 24);
  // The 4 removes both margins of 2; the tolerance allows for rounding and for kerning between V
  // and K.
  EXPECT_NEAR(two.width - 4, 2 * (one.width - 4), 3);
  EXPECT_NEAR(spaced.width, two.width + 7 * 3, 1);  // between letters, not after the last
  EXPECT_EQ(InkOf(one).bottom, 17);
}

TEST(CoverageColour, QuantizesIntoTheRangeAboveTheBackground) {
  const ColourRange range{168, 22};
  struct Case {
    uint8_t coverage;
    // 5 and 6 lie on either side of the first rounding step; 128 gives level 11 and colour 168 +
    // 10.
    uint8_t colour;
  } cases[] = {{0, 0}, {5, 0}, {6, 168}, {12, 168}, {128, 178}, {250, 189}, {255, 189}};
  for (const Case& c : cases) EXPECT_EQ(CoverageColour(c.coverage, range), c.colour) << int(c.coverage);
  EXPECT_EQ(CoverageColour(0, range, 7), 7);
  // The range would end at 259, beyond a byte.
  EXPECT_THROW(CoverageColour(9, ColourRange{250, 10}), std::invalid_argument);
}

TEST(PlaneStrips, StripsOfEveryFourthColumn) {
  struct Case {
    int width, height;
    // For width 26 the strips have 7, 7, 6 and 6 columns; times 24 rows that is 168, 168, 144 and
    // 144 bytes, hence these starts.
    std::vector<size_t> strip_starts;
  } cases[] = {{16, 19, {0, 76, 152, 228}}, {26, 24, {0, 168, 336, 480}}, {14, 12, {0, 48, 96, 132}}};
  for (const Case& c : cases) {
    IndexedImage picture(c.width, c.height);
    // Widths stay below 32, so a value tells the column and the row modulo 4.
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) picture.at(x, y) = static_cast<uint8_t>(x + 32 * (y & 3));
    std::vector<uint8_t> bytes = PlaneStrips(picture);
    ASSERT_EQ(bytes.size(), picture.pixels.size());
    for (int s = 0; s < 4; ++s) {
      // Rounds up the columns left from s on: (26 - 2 + 3) / 4 is 6.
      int columns = (c.width - s + 3) / 4;
      for (int y = 0; y < c.height; ++y)
        for (int k = 0; k < columns; ++k)
          ASSERT_EQ(bytes[c.strip_starts[s] + y * columns + k], picture.at(s + 4 * k, y));
    }
  }
}

TEST(ColumnStrips, StripsOfNeighbouringColumnsRowByRow) {
  IndexedImage picture(8, 47);
  for (int y = 0; y < 47; ++y)
    for (int x = 0; x < 8; ++x) picture.at(x, y) = static_cast<uint8_t>(x * 47 + y);
  std::vector<uint8_t> bytes = ColumnStrips(picture, 4);
  ASSERT_EQ(bytes.size(), 376u);
  // The first strip takes 4 * 47 = 188 bytes; in the second, row 10 starts 40 bytes on and column
  // 7 is its fourth.
  EXPECT_EQ(bytes[188 + 4 * 10 + 3], picture.at(7, 10));
  EXPECT_THROW(ColumnStrips(IndexedImage(6, 2), 4), std::invalid_argument);
}

// How a program's font is built from the blocks: a 14x12 glyph in colours
// 168..189, kept as four plane strips of 168 bytes in all.
TEST(WorkedExample, SmallPlanarGlyph) {
  FontFace font(kFonts + "/DejaVuSans-Bold.ttf");
  Coverage k = RasterizeGlyph(font, 'K', GlyphCell{14, 12, 11}, GlyphStyle{13.0});
  std::vector<uint8_t> glyph = PlaneStrips(MapCoverage(k, ColourRange{168, 22}));
  ASSERT_EQ(glyph.size(), 168u);
  int full = 0;
  for (uint8_t v : glyph) {
    EXPECT_TRUE(v == 0 || (v >= 168 && v <= 189)) << int(v);
    full += v == 189;
  }
  // Strokes must be thick enough for some pixels to reach full ink.
  EXPECT_GT(full, 10);
}

}  // namespace
}  // namespace content
