// The part's tables against the values they must hold: the drop table, the
// letter wave, the character mapping and the play order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "part-letters/letters.h"

namespace letters {
namespace {

TEST(DropTable, TellingValues) {
  BuildDropTable();
  // A fall from 198 to 0 at entry 74, then eight bounces, each with its peak midway between two
  // zeros: 299 lies midway between 224 and 374 and holds 150, 439 between 374 and 504 holds 110.
  const std::map<int, uint16_t> telling = {
      {1, 198}, {2, 198}, {3, 197}, {10, 193}, {73, 4},   {74, 0},   {75, 4},   {149, 198}, {150, 198},
      {151, 198}, {224, 0}, {225, 3}, {299, 150}, {439, 110}, {559, 80}, {664, 50}, {759, 30}, {839, 15},
      {894, 7}, {912, 1}, {913, 1}};
  for (auto [k, v] : telling) EXPECT_EQ(DropTable[k], v) << "entry " << k;
  std::vector<int> zeros;
  for (int k = 0; k < DropTableSize; ++k) {
    EXPECT_LE(DropTable[k], 198) << k;
    if (DropTable[k] == 0) zeros.push_back(k);
  }
  // Comparing the whole list fixes the length of every bounce and rules out a zero anywhere else.
  // The zeros at 0 and 914 lie outside the shown entries 1 to 913.
  EXPECT_EQ(zeros, (std::vector<int>{0, 74, 224, 374, 504, 614, 714, 804, 874, 914}));
}

TEST(LetterWave, TellingValuesAndSmoothness) {
  BuildLetterWave();
  const std::map<int, int> telling = {{0, 181},   {12, 193},  {36, 205},  {37, 205},  {74, 180},  {75, 179},
                                      {111, 155}, {112, 155}, {150, 181}, {186, 205}, {187, 205}, {261, 155},
                                      {262, 155}, {299, 180}, {300, 181}};
  for (auto [k, v] : telling) EXPECT_EQ(LetterWave[k], v) << "entry " << k;
  for (int k = 0; k < LetterWaveSize; ++k) {
    // With the bias of 100 the box tops stay in rows 55 to 105, so a 19-row glyph ends at row 123
    // at the latest, inside the 200-row page.
    EXPECT_GE(LetterWave[k], 155) << k;
    EXPECT_LE(LetterWave[k], 205) << k;
    if (k >= 1) {
      // The bytes are promoted to int before the subtraction, so a falling step gives -1 and does
      // not wrap to 255.
      EXPECT_LE(std::abs(LetterWave[k] - LetterWave[k - 1]), 1) << k;
    }
    if (k >= 2) {
      EXPECT_LE(std::abs(LetterWave[k] - LetterWave[k - 2]), 2) << k;
    }
    // The wave repeats after 150 entries, so 0, 150 and 300 all hold 181.
    if (k + 150 < LetterWaveSize) {
      EXPECT_EQ(LetterWave[k], LetterWave[k + 150]) << k;
    }
  }
}

TEST(CharacterMapping, EveryCodeGivesAGlyphOfTheFontOrBlank) {
  const std::map<uint8_t, uint8_t> table = {
      {'A', 0},  {'M', 12}, {'Z', 25}, {'1', 26}, {'5', 30}, {'9', 34}, {' ', BlankGlyph}, {'!', 39},
      {'*', 35}, {'/', 37}, {PauseCode, BlankGlyph},
      // No glyph of their own: blank, never past the font's 40 glyphs.
      {'0', BlankGlyph}, {',', BlankGlyph}, {'.', BlankGlyph}, {0x09, BlankGlyph}, {'a', BlankGlyph},
      {0xFF, BlankGlyph}};
  for (auto [code, glyph] : table) EXPECT_EQ(GlyphOfCharacter(code), glyph) << "code " << int(code);
  // An int counter, because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int code = 0; code < 256; ++code) {
    uint8_t g = GlyphOfCharacter(uint8_t(code));
    // BlankGlyph is 53, beyond the 40 glyphs, so it needs its own test; 40 to 52 would be neither
    // drawable nor blank.
    EXPECT_TRUE(g < GlyphCount || g == BlankGlyph) << code;
  }
}

TEST(PlayOrder, EachBlockPlaysAtItsEntries) {
  // The lists hold 3 + 2 + 2 + 11 + 8 + 3 + 15 = 44 entries, the whole play list, so a wrong block
  // number at any entry breaks at least one list.
  const std::map<int, std::vector<int>> entries = {
      {1, {1, 3, 5}},
      {2, {2, 4}},
      {3, {6, 44}},
      {4, {7, 9, 11, 13, 20, 22, 24, 28, 30, 32, 34}},
      {5, {8, 10, 12, 21, 23, 29, 31, 33}},
      {6, {14, 25, 35}},
      {7, {15, 16, 17, 18, 19, 26, 27, 36, 37, 38, 39, 40, 41, 42, 43}},
  };
  for (auto& [block, want] : entries) {
    std::vector<int> got;
    for (int e = 1; e <= LastPlayEntry; ++e) {
      if (PlayOrder[e - 1] == block) got.push_back(e);
    }
    EXPECT_EQ(got, want) << "MusicBlock" << block;
  }
}

}  // namespace
}  // namespace letters
