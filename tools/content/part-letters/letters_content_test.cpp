// The first effect part's content: the made data passes every check, and
// the checks refuse data that breaks a number the part relies on.
#include "tools/content/part-letters/letters_content.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "tools/content/part-letters/scroll_text.h"

namespace content {
namespace {

// The content is built on the first call and later calls return the same object, so the songs are
// not rendered again for each test. It is const, so a test that changes anything works on a copy.
const LettersContent& Made() {
  static const LettersContent c = MakeLettersContent(KV_LETTERS_DATA_DIR, KV_FONT_DIR);
  return c;
}

TEST(LettersContent, MadeDataPassesTheChecks) { EXPECT_NO_THROW(CheckLettersContent(Made())); }

TEST(LettersContent, ChecksRefuseBrokenNumbers) {
  // Each case makes one small change to data that otherwise passes. The first, for example, draws
  // at column 330, past the 320 columns shown but inside the 344 stored.
  struct Case {
    const char* what;
    std::function<void(LettersContent&)> breaks;
  } cases[] = {
      {"a hidden column drawn", [](LettersContent& c) { c.picture.at(330, 100) = 5; }},
      {"a colour past 159", [](LettersContent& c) { c.picture.at(10, 10) = 160; }},
      {"a plane byte out of place", [](LettersContent& c) { c.picture_planes[17200 + 86 * 3 + 2] ^= 1; }},
      {"entry 170 not FFh", [](LettersContent& c) { c.picture_palette[170 * 3] = 63; }},
      {"a coloured grey", [](LettersContent& c) { c.picture_palette[20 * 3] ^= 1; }},
      {"ink in column 14", [](LettersContent& c) { c.font.glyphs[3].at(14, 9) = 170; }},
      {"ink in an empty glyph", [](LettersContent& c) { c.font.glyphs[37].at(5, 5) = 170; }},
      {"a second pause", [](LettersContent& c) { c.scroll_text[100] = kPauseCode; }},
      {"a digit 0", [](LettersContent& c) { c.scroll_text[200] = '0'; }},
      {"a comma", [](LettersContent& c) { c.scroll_text[201] = ','; }},
      {"an end mark inside", [](LettersContent& c) { c.scroll_text[300] = kEndMark; }},
      {"a block one sample short", [](LettersContent& c) { c.music.voices[3].pop_back(); }},
      {"a block at another rate", [](LettersContent& c) { c.music.voices[6][4] = 156; }},
  };
  for (const Case& k : cases) {
    // A fresh copy for each case keeps one case's damage from causing the next one's throw.
    LettersContent c = Made();
    k.breaks(c);
    EXPECT_THROW(CheckLettersContent(c), std::runtime_error) << k.what;
  }
}

// Each voice is 7 bytes longer than its samples, 9,736 against 9,729 for the first block, so the
// seven blocks add 49 bytes to 85,765 samples.
TEST(LettersContent, MusicBlocksHaveTheirSizesAndTogetherTheWholeLength) {
  uint32_t total = 0;
  for (int b = 0; b < kMusicBlocks; ++b) {
    EXPECT_EQ(Made().music.samples[size_t(b)].size(), kMusicBlockSamples[size_t(b)]) << b + 1;
    EXPECT_EQ(Made().music.voices[size_t(b)].size(), kMusicBlockBytes[size_t(b)]) << b + 1;
    total += uint32_t(Made().music.voices[size_t(b)].size());
  }
  EXPECT_EQ(total, 85814u);
  uint64_t pass = 0;
  // The play list counts blocks from 1, the array from 0.
  for (int block : kPlayOrder) pass += kMusicBlockSamples[size_t(block - 1)];
  EXPECT_EQ(pass, 776310u);  // one pass over the 44 entries
}

TEST(ScrollText, LinesJoinWithOneSpaceAndTheEndIsPadded) {
  std::string path = testing::TempDir() + "/scroll_text_test.txt";
  {
    // The inner scope closes the stream, so the text is written out before MakeScrollText opens
    // the file.
    std::ofstream out(path);
    out << "# a comment\n  HELLO  WORLD \n\n{PAUSE}\nAGAIN{TAB}X\n";
  }
  std::vector<uint8_t> t = MakeScrollText(path);
  std::remove(path.c_str());
  ASSERT_EQ(t.size(), 2852u);
  std::string want = std::string("HELLO  WORLD ") + char(kPauseCode) + " AGAIN" + char(kTab) + "X";
  EXPECT_EQ(std::string(t.begin() + 1, t.begin() + 1 + long(want.size())), want);
  EXPECT_EQ(t[0], ' ');
  // The wanted text has 22 characters and fills entries 1 to 22, so entry 23 is the first blank of
  // the padding.
  EXPECT_EQ(t[want.size() + 1], ' ');
  EXPECT_EQ(t[2850], ' ');
  EXPECT_EQ(t[2851], kEndMark);
}

}  // namespace
}  // namespace content
