/*
 * Tests the final part's data three ways: as a fresh run of the generator makes it, as the build's
 * run wrote it, and as it is linked into the part. The fixture makes the content once and shares
 * it between its tests, while the layout tests read the linked arrays and need no fresh run.
 * Sizes, offsets and colour limits are written out as numbers instead of the generator's
 * constants, so a changed constant shows up as a failure. The parser tests feed short made-up
 * texts to the readers.
 */
#include "tools/content/part-final/final_content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "kv_data_part_final.h"
#include "tools/content/logo-prep/wide_logo_palette.h"
#include "tools/content/part-final/scroll_text.h"
#include "tools/content/part-final/text_pages.h"
#include "tools/content/text/description.h"

namespace content {
namespace {

// A file that cannot be opened is reported with its path and yields an empty vector, so the
// caller's comparison goes on and fails as well.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Bytes(const uint8_t* data, uint32_t size) { return std::vector<uint8_t>(data, data + size); }

// Pixel (x, y) of a 26x24 letter frame: strips of 7, 7, 6 and 6 columns at
// bytes 0, 168, 336 and 480.
uint8_t LetterPixel(const uint8_t* frame, int x, int y) {
  // Each start is the sum of the strips before it, at 24 rows each: 7 * 24 = 168, then 336, then
  // 336 + 6 * 24 = 480, and the frame ends at 624.
  static const int kStart[4] = {0, 168, 336, 480};
  static const int kWidth[4] = {7, 7, 6, 6};
  int s = x % 4;
  return frame[kStart[s] + y * kWidth[s] + x / 4];
}

// Pixel (x, y) of a 14x12 glyph: strips of 4, 4, 3 and 3 columns at bytes
// 0, 48, 96 and 132.
uint8_t GlyphPixel(const uint8_t* glyph, int x, int y) {
  // With 12 rows the strips take 48, 48, 36 and 36 bytes, 168 in all.
  static const int kStart[4] = {0, 48, 96, 132};
  static const int kWidth[4] = {4, 4, 3, 3};
  int s = x % 4;
  return glyph[kStart[s] + y * kWidth[s] + x / 4];
}

// `letter` counts from 0 for 'A' to 24 for 'Y', and `f` from 0 to 13; the result points into the
// linked array.
const uint8_t* Frame(int letter, int f) { return kLetterAnimations + 8736 * letter + 624 * f; }

// Counts the rows with at least one lit pixel. For a letter turning about a horizontal axis this
// is its visible height, give or take gaps inside it.
int InkRows(const uint8_t* frame) {
  int rows = 0;
  for (int y = 0; y < 24; ++y) {
    bool ink = false;
    for (int x = 0; x < 26; ++x) ink |= LetterPixel(frame, x, y) != 0;
    rows += ink;
  }
  return rows;
}

class FinalContentTest : public ::testing::Test {
 protected:
  // Making the content draws all letters and renders the music, so it is done once for the suite.
  // An exception is kept as text and content_ stays null, which SetUp then reports in each test
  // instead of letting it use a null pointer.
  static void SetUpTestSuite() {
    try {
      content_ = new FinalContent(MakeFinalContent(KV_FINAL_DATA_DIR, KV_FONT_DIR));
    } catch (const std::exception& e) {
      error_ = e.what();
    }
  }
  // Deleting is harmless when the set-up failed, since the pointer is then null.
  static void TearDownTestSuite() { delete content_; }
  void SetUp() override { ASSERT_NE(content_, nullptr) << error_; }
  static const FinalContent& c() { return *content_; }

 private:
  static FinalContent* content_;
  static std::string error_;
};

FinalContent* FinalContentTest::content_ = nullptr;
std::string FinalContentTest::error_;

TEST_F(FinalContentTest, PassesItsOwnChecks) { EXPECT_NO_THROW(CheckFinalContent(c())); }

// The build ran the generator as its own process; its files and the bytes
// the part links hold what a fresh run makes here.
TEST_F(FinalContentTest, BuiltAndEmbeddedBytesAreTheGeneratorsBytes) {
  const std::string out = KV_FINAL_OUTPUT_DIR;
  // This compares a file the build wrote; the comparisons below take the linked arrays.
  EXPECT_EQ(ReadFile(out + "/letter_animations.bin"), c().letter_animations);
  EXPECT_EQ(Bytes(kFinalPalette, kFinalPaletteSize), std::vector<uint8_t>(c().palette.begin(), c().palette.end()));
  EXPECT_EQ(Bytes(kLetterAnimations, kLetterAnimationsSize), c().letter_animations);
  EXPECT_EQ(Bytes(kBlankBox, kBlankBoxSize), c().blank_box);
  EXPECT_EQ(Bytes(kTextFont, kTextFontSize), c().text_font);
  EXPECT_EQ(Bytes(kTextPages, kTextPagesSize), c().text_pages);
  EXPECT_EQ(Bytes(kScrollText, kScrollTextSize), c().scroll_text);
  const std::vector<std::vector<uint8_t>> blocks = {
      Bytes(kFinalBlock1, kFinalBlock1Size), Bytes(kFinalBlock2, kFinalBlock2Size),
      Bytes(kFinalBlock3, kFinalBlock3Size), Bytes(kFinalBlock4, kFinalBlock4Size),
      Bytes(kFinalBlock5, kFinalBlock5Size), Bytes(kFinalBlock6, kFinalBlock6Size),
      Bytes(kFinalBlock7, kFinalBlock7Size), Bytes(kFinalBlock8, kFinalBlock8Size),
      Bytes(kFinalBlock9, kFinalBlock9Size)};
  // The blocks are numbered from 1 in file and array names and from 0 in the content.
  for (int b = 0; b < 9; ++b) EXPECT_EQ(blocks[b], c().blocks[b]) << "block " << b + 1;
}

// Guards against output that depends on anything but the descriptions and fonts, such as
// uninitialised memory or leftover state from the first run.
TEST_F(FinalContentTest, MadeAgainGivesTheSameBytes) {
  FinalContent again = MakeFinalContent(KV_FINAL_DATA_DIR, KV_FONT_DIR);
  EXPECT_EQ(again.letter_animations, c().letter_animations);
  EXPECT_EQ(again.text_font, c().text_font);
  EXPECT_EQ(again.text_pages, c().text_pages);
  EXPECT_EQ(again.scroll_text, c().scroll_text);
  EXPECT_EQ(again.blocks, c().blocks);
}

TEST(FinalPaletteLayout, RangesAsThePartUsesThem) {
  ASSERT_EQ(kFinalPaletteSize, 768u);
  for (uint32_t i = 0; i < 768; ++i) ASSERT_LE(kFinalPalette[i], 63) << i;
  // Bytes 0-2 are colour 0, and bytes 570-575 are colours 190 and 191, which lie between the text
  // colours and the letters' colours.
  for (int i : {0, 1, 2, 570, 571, 572, 573, 574, 575}) EXPECT_EQ(kFinalPalette[i], 0) << "byte " << i;
  // Colours 0-167 are the wide logo's.
  const DacPalette logo = WideLogoPalette().dac;
  EXPECT_TRUE(std::equal(logo.begin(), logo.begin() + 504, kFinalPalette));
  // The text colours and the letters' colours are lit at their bright ends.
  EXPECT_GT(kFinalPalette[569] + kFinalPalette[568] + kFinalPalette[567], 120);
  EXPECT_GT(kFinalPalette[3 * 239] + kFinalPalette[3 * 239 + 1] + kFinalPalette[3 * 239 + 2], 120);
}

TEST(LetterAnimationLayout, FramesKeepTheirBlankColumnsAndColours) {
  ASSERT_EQ(kLetterAnimationsSize, 25u * 14 * 624);
  ASSERT_EQ(kLetterAnimationsSize, 218400u);
  for (int a = 0; a < 25; ++a) {
    for (int f = 0; f < 14; ++f) {
      int ink = 0;
      for (int y = 0; y < 24; ++y) {
        for (int x : {0, 24, 25}) ASSERT_EQ(LetterPixel(Frame(a, f), x, y), 0) << char('A' + a) << f << " x" << x;
        for (int x = 0; x < 26; ++x) {
          uint8_t v = LetterPixel(Frame(a, f), x, y);
          ASSERT_TRUE(v == 0 || v >= 192) << int(v);
          ink += v != 0;
        }
      }
      // Asks for more than the generator's own check, which accepts a single lit pixel: even the
      // frames near edge-on must show over 20.
      EXPECT_GT(ink, 20) << char('A' + a) << " frame " << f;
    }
  }
  ASSERT_EQ(kBlankBoxSize, 8736u);
  for (uint32_t i = 0; i < kBlankBoxSize; ++i) ASSERT_EQ(kBlankBox[i], 0);
}

// Frame 0 upright, frame 7 upside down, and in between a turn: edge-on near
// a quarter turn, the same height on the way down as on the way back.
TEST(LetterAnimationLayout, OneFullTurnAboutTheHorizontalAxis) {
  for (int a = 0; a < 25; ++a) {
    // `ink` counts pixels lit in either frame and `same` those lit in both, with frame 7 read from
    // the bottom row up.
    int same = 0, ink = 0;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 26; ++x) {
        bool up = LetterPixel(Frame(a, 0), x, y) != 0;
        bool down = LetterPixel(Frame(a, 7), x, 23 - y) != 0;
        same += up && down;
        ink += up || down;
      }
    }
    EXPECT_GT(same, ink * 9 / 10) << char('A' + a);
    int upright = InkRows(Frame(a, 0));
    EXPECT_GE(upright, 17) << char('A' + a);
    // A quarter of 14 frames falls at 3.5, so frames 3 and 4 lie on either side of edge-on. An
    // upright height of 18 rows limits them to fewer than 12.
    EXPECT_LT(InkRows(Frame(a, 3)), upright * 2 / 3) << char('A' + a);
    EXPECT_LT(InkRows(Frame(a, 4)), upright * 2 / 3) << char('A' + a);
    // Frames f and 14 - f are equally far from upright, such as 1 and 13 or 6 and 8. One row of
    // difference is allowed for rounding.
    for (int f = 1; f < 7; ++f) EXPECT_NEAR(InkRows(Frame(a, f)), InkRows(Frame(a, 14 - f)), 1) << char('A' + a) << f;
  }
  // Upright is not upside down: the apex of 'A' is at its top.
  auto width_of_row = [](const uint8_t* frame, int y) {
    int w = 0;
    for (int x = 0; x < 26; ++x) w += LetterPixel(frame, x, y) != 0;
    return w;
  };
  // The overlap test would also pass if frames 0 and 7 were swapped. The narrow top of 'A' settles
  // which one is upright: row 5 lies near its apex and row 19 near its feet.
  EXPECT_LT(width_of_row(Frame(0, 0), 5), width_of_row(Frame(0, 0), 19));
  EXPECT_GT(width_of_row(Frame(0, 7), 5), width_of_row(Frame(0, 7), 19));
}

// Light and shade: every upright letter shows many shades, bright and dark.
TEST(LetterAnimationLayout, LettersAreShaded) {
  for (int a = 0; a < 25; ++a) {
    // Gathers the lit values of all 14 frames of one letter; 24 of the 64 possible values from 192
    // to 255 must occur.
    std::set<uint8_t> shades;
    for (int f = 0; f < 14; ++f) {
      for (int i = 0; i < 624; ++i) {
        if (Frame(a, f)[i]) shades.insert(Frame(a, f)[i]);
      }
    }
    EXPECT_GE(shades.size(), 24u) << char('A' + a);
  }
}

TEST(TextFontLayout, GlyphsInPlaneStrips) {
  ASSERT_EQ(kTextFontSize, 41u * 168);
  for (int g = 0; g < 41; ++g) {
    int ink = 0;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 14; ++x) {
        uint8_t v = GlyphPixel(kTextFont + 168 * g, x, y);
        ASSERT_TRUE(v == 0 || (v >= 168 && v <= 189)) << int(v);
        ink += v != 0;
      }
    }
    if (g == 40) {
      EXPECT_EQ(ink, 0);
    } else {
      // Glyphs 36 to 39 are the marks . , ! and -, which have far fewer pixels than letters and
      // digits and so get a lower limit.
      EXPECT_GT(ink, g >= 36 ? 2 : 14) << "glyph " << g;
    }
  }
  // 'I' (glyph 8) is a bar in the middle columns; 'L' (11) has its foot on
  // the baseline row, 11.
  EXPECT_EQ(GlyphPixel(kTextFont + 168 * 8, 0, 5), 0);
  // The bar may fall on either of the two middle columns, so ink in one of them is enough.
  EXPECT_NE(GlyphPixel(kTextFont + 168 * 8, 7, 5) | GlyphPixel(kTextFont + 168 * 8, 6, 5), 0);
  int foot = 0;
  for (int x = 0; x < 14; ++x) foot += GlyphPixel(kTextFont + 168 * 11, x, 10) != 0;
  EXPECT_GE(foot, 5);
}

TEST_F(FinalContentTest, PagesHoldTheirWrittenLinesCentred) {
  ASSERT_EQ(kTextPagesSize, 52u * 70);
  int three = 0;
  for (int p = 0; p < 52; ++p) {
    const uint8_t* page = kTextPages + 70 * p;
    const std::vector<std::string>& lines = c().page_lines[p];
    ASSERT_EQ(page[0] == 1, lines.size() == 3) << "page " << p;
    three += page[0] == 1;
    for (size_t l = 0; l < lines.size(); ++l) {
      std::string shown;
      for (int j = 0; j < 23; ++j) {
        // Line l starts at byte 1 + 23 l, that is 1, 24 or 47, after the flag byte.
        uint8_t g = page[1 + 23 * l + j];
        ASSERT_LE(g, 40);
        // Turns glyph numbers back into characters: 0-25 are letters, 26-35 digits, 36-39 the four
        // marks and 40 the blank. Number 28, for example, is '2'.
        shown += g < 26 ? char('A' + g) : g < 36 ? char('0' + g - 26) : g < 40 ? ".,!-"[g - 36] : ' ';
      }
      size_t left = shown.find_first_not_of(' ');
      // Counts the blanks after the text. A line of 4 characters leaves 19 blanks, for example 9
      // before and 10 after, and an odd total is why the two sides may differ by one.
      size_t right = 22 - shown.find_last_not_of(' ');
      EXPECT_EQ(shown.substr(left, 23 - left - right), lines[l]);
      // The smaller count is taken from the larger because both are unsigned and a negative
      // difference would wrap around.
      EXPECT_LE(left > right ? left - right : right - left, 1u) << lines[l];
    }
  }
  EXPECT_EQ(kTextPages[0], 1);
  EXPECT_EQ(three, 32);
}

TEST(ScrollTextLayout, CharactersBeforeTheEndMark) {
  ASSERT_EQ(kScrollTextSize, 7262u);
  EXPECT_EQ(kScrollText[0], ' ');
  EXPECT_EQ(kScrollText[7261], 0x40);
  // 'Z' has no animation and is left out. The end mark 0x40, '@', is not in the list either, so it
  // cannot occur early and cut the text short.
  const std::string allowed = " .!<>*+#$ABCDEFGHIJKLMNOPQRSTUVWXY";
  for (uint32_t i = 0; i < 7261; ++i) {
    ASSERT_NE(allowed.find(static_cast<char>(kScrollText[i])), std::string::npos) << "index " << i;
  }
}

TEST(ScrollTextLayout, APassLeavesTheTurningAsItFoundIt) {
  ScrollPass p = WalkScrollText(std::string(kScrollText, kScrollText + 7261));
  EXPECT_GE(p.min_turn_period, 3);
  EXPECT_LE(p.max_turn_period, 5);
  EXPECT_EQ(p.end_turn_period, 5);
  EXPECT_GE(p.min_phase_step, 0);
  EXPECT_LE(p.max_phase_step, 1872);
  EXPECT_EQ(p.end_phase_step, 0);
  EXPECT_GT(p.letters, 6000);
}

TEST(TextParsers, RefuseWhatThePartCannotShow) {
  // The three cases that add to this have 7,241 characters, a length that could be padded, so only
  // the last character can be the reason for refusing them.
  const std::string ok(7000, 'A');
  struct Case {
    std::string text;
    bool scroll_ok;
  } cases[] = {
      {std::string(7260, 'A'), true},        // with the blank at index 0: exactly 7,261
      {std::string(7261, 'A'), false},       // one too many
      {std::string(7100, 'A'), false},       // too far short to pad
      {ok + std::string(240, 'B') + "Z", false},
      {ok + std::string(240, 'B') + "1", false},
      {ok + std::string(240, 'B') + "@", false},
  };
  for (const Case& k : cases) {
    if (k.scroll_ok) {
      std::string t = ParseScrollText(k.text, "t");
      EXPECT_EQ(t.size(), 7261u);
      EXPECT_EQ(t[0], ' ');
    } else {
      EXPECT_THROW(ParseScrollText(k.text, "t"), DescriptionError) << k.text.substr(k.text.size() - 3);
    }
  }
  // The blank at index 0 and 7,240 letters fill indexes 0 to 7,240, and 20 blanks complete the
  // 7,261.
  EXPECT_EQ(ParseScrollText(std::string(7240, 'A'), "t").substr(7241), std::string(20, ' '));

  EXPECT_NO_THROW(ParseTextPages("ONE\nTWO\n\nA\nB\nC\n", "p"));
  // These are a page of one line, a page of four, a line of 24 characters where 23 fit, a mark
  // without a glyph, and small letters.
  for (const char* bad : {"ONE\n", "A\nB\nC\nD\n", "ABCDEFGHIJKLMNOPQRSTUVWX\nB\n", "A?\nB\n", "a\nb\n"}) {
    EXPECT_THROW(ParseTextPages(bad, "p"), DescriptionError) << bad;
  }
}

// The Part's table of blocks: samples, and the play-list entries of each.
TEST(FinalMusicLayout, BlocksAndPlayListAsListed) {
  struct Block {
    const uint8_t* data;
    uint32_t size;
    uint32_t samples;
    std::vector<int> entries;
  } blocks[] = {
      {kFinalBlock1, kFinalBlock1Size, 36119, {5, 6, 10, 11, 12, 14, 15, 29, 32, 34, 38, 39, 42, 43}},
      {kFinalBlock2, kFinalBlock2Size, 27028, {1, 3, 4, 8, 16, 17, 18, 20, 22}},
      {kFinalBlock3, kFinalBlock3Size, 35386, {24, 26, 45, 47}},
      {kFinalBlock4, kFinalBlock4Size, 35985, {31, 33, 35, 36, 40, 41}},
      {kFinalBlock5, kFinalBlock5Size, 6771, {2, 7, 9, 13, 21}},
      {kFinalBlock6, kFinalBlock6Size, 13631, {28, 49}},
      {kFinalBlock7, kFinalBlock7Size, 7653, {19, 30, 37}},
      {kFinalBlock8, kFinalBlock8Size, 36228, {25, 27, 46, 48}},
      {kFinalBlock9, kFinalBlock9Size, 7068, {23, 44}},
  };
  int listed = 0;
  for (int b = 0; b < 9; ++b) {
    const Block& k = blocks[b];
    // The 7 bytes beyond the samples are the type, three length bytes, time constant, packing and
    // the terminator.
    ASSERT_EQ(k.size, k.samples + 7) << "block " << b + 1;
    EXPECT_EQ(k.data[0], 1);
    // Block 1 stores 36,119 + 2 = 36,121, since the length takes in the time constant and packing
    // bytes as well as the samples.
    EXPECT_EQ(k.data[1] | (k.data[2] << 8) | (k.data[3] << 16), static_cast<int>(k.samples + 2));
    EXPECT_EQ(k.data[4], 156);
    EXPECT_EQ(k.data[5], 0);
    EXPECT_EQ(k.data[k.size - 1], 0);
    // Play-list entries are listed from 1, but the array starts at 0.
    for (int e : k.entries) EXPECT_EQ(kPlayListBlocks[e - 1], b + 1) << "entry " << e;
    listed += static_cast<int>(k.entries.size());
  }
  // The lists together name each of the entries 1 to 49 once, so no entry goes unchecked.
  EXPECT_EQ(listed, 49);
}

// Loud enough to hear, never clipped, and every block ends at silence so
// that the next one starts without a click.
TEST_F(FinalContentTest, BlocksAreLevelAndEndQuietly) {
  for (int b = 0; b < 9; ++b) {
    const std::vector<uint8_t>& s = c().music[b];
    int peak = 0, clipped = 0;
    double power = 0;
    for (uint8_t v : s) {
      int d = v - 128;
      peak = std::max(peak, std::abs(d));
      // Counts samples outside 2 to 254, the same range that CheckBlocks allows.
      clipped += v <= 1 || v >= 255;
      power += d * d;
    }
    // The root mean square catches a block that is almost silent apart from one loud peak, which
    // the peak test alone would accept.
    double rms = std::sqrt(power / s.size());
    EXPECT_EQ(clipped, 0) << "block " << b + 1;
    EXPECT_GE(peak, 100) << "block " << b + 1;
    EXPECT_GE(rms, 12) << "block " << b + 1;
    // The last sample must be 127, 128 or 129, where 128 is silence.
    EXPECT_LE(std::abs(s.back() - 128), 1) << "block " << b + 1;
  }
}

}  // namespace
}  // namespace content
