/*
 * Builds the water part's data from its descriptions and tests it as a whole. One build is cached
 * and shared by the tests, which read it through a const reference. Some tests measure that build
 * directly or compare it with a second one; the last damages copies of it, one fact at a time, and
 * expects CheckWaterContent to refuse each.
 */
#include "tools/content/part-water/water_content.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace content {
namespace {

const WaterContent& Content() {
  // Built on first use and kept for the whole run, so the tests can run in any order and pay for
  // it once.
  static const WaterContent c = MakeWaterContent(KV_WATER_DATA_DIR, KV_FONT_DIR);
  return c;
}

TEST(WaterContent, MadeFromTheDescriptionsPassesEveryCheck) { EXPECT_NO_THROW(CheckWaterContent(Content())); }

TEST(WaterContent, SameBytesOnEveryRun) {
  // Made anew and not taken from the cache, so data that varied from one build to the next would
  // show up as a difference.
  WaterContent again = MakeWaterContent(KV_WATER_DATA_DIR, KV_FONT_DIR);
  EXPECT_EQ(again.scene_block, Content().scene_block);
  EXPECT_EQ(again.window_font, Content().window_font);
  EXPECT_EQ(again.window_text, Content().window_text);
  EXPECT_EQ(again.colour_bar_frames, Content().colour_bar_frames);
  EXPECT_EQ(again.voice_blocks, Content().voice_blocks);
}

TEST(WaterContent, GlyphWidthsCoverTheFont) {
  std::vector<int> widths = GlyphWidths(Content().window_font);
  // The widths come in font order. The three blanks take 5 + 1 + 1 = 7 strips, which leaves 317
  // for the 26 letters.
  ASSERT_EQ(widths.size(), 29u);  // A..Z, '[', '\' and the start blank
  int strips = 0;
  for (int w : widths) strips += w;
  EXPECT_EQ(strips, kFontStrips);
  EXPECT_EQ(widths[26], 5);
  EXPECT_EQ(widths[27], 1);
  EXPECT_EQ(widths[28], 1);
}

TEST(WaterContent, VoicesAreEquallyLoudAndDoNotClip) {
  for (int i = 0; i < kWaterVoices; ++i) {
    const std::vector<uint8_t>& s = Content().voice_samples[i];
    double energy = 0.0;
    int low = 255, high = 0;
    for (uint8_t v : s) {
      // Samples are unsigned with silence at 128, so this maps them to -1 up to just under 1.
      double x = (v - 128) / 128.0;
      energy += x * x;
      low = std::min<int>(low, v);
      high = std::max<int>(high, v);
    }
    SCOPED_TRACE(kWaterVoiceSpecs[i].name);
    // Loudness is the root mean square: 0.255 is about 33 steps around 128, and 0.235 to 0.275
    // passes.
    EXPECT_NEAR(std::sqrt(energy / double(s.size())), 0.255, 0.02);
    EXPECT_GT(low, 1);  // not at the rails
    EXPECT_LT(high, 255);
  }
}

// Each broken fact is refused.
TEST(WaterContent, ChecksRefuseBrokenData) {
  struct Case {
    const char* what;
    std::function<void(WaterContent&)> breakit;
  };
  // Each change breaks a rule by value or by place. Row 3's background must be 163, so 170 is
  // refused; 120 is a proper ball colour, but not in column 0.
  const Case cases[] = {
      {"scene size", [](WaterContent& c) { c.scene_block.pop_back(); }},
      {"horizon colour", [](WaterContent& c) { c.scene_block[95 * 320 + 7] = 65; }},
      {"logo background", [](WaterContent& c) { c.scene_block[3 * 320 + 0] = 170; }},
      {"water band", [](WaterContent& c) { c.scene_block[130 * 320 + 5] = 64; }},
      {"black rows", [](WaterContent& c) { c.scene_block[150 * 320 + 5] = 1; }},
      {"palette 160..255", [](WaterContent& c) { c.scene_block[kScenePaletteOffset + 200 * 3] = 5; }},
      {"ball edge column", [](WaterContent& c) { c.scene_block[kBallSpriteOffset + 8 * 19] = 120; }},
      {"mirror row", [](WaterContent& c) { c.scene_block[kMirrorSpriteOffset + 5 * 24 + 12] ^= 1; }},
      {"font end mark mid-glyph", [](WaterContent& c) { c.window_font[kStripBytes - 1] = 0xFF; }},
      {"font colour", [](WaterContent& c) { c.window_font[10] = 20; }},
      {"start glyph", [](WaterContent& c) { c.glyph_start_table[(0x5E - 0x41) * 2] = 0; }},
      {"reset count", [](WaterContent& c) { c.window_text[c.window_text.size() - 2] = 0x5B; }},
      {"text code", [](WaterContent& c) { c.window_text[3] = 0x31; }},
      {"bars black at frame 1", [](WaterContent& c) { c.colour_bar_frames[kBarFrameBytes + 30] = 3; }},
      {"bar frames size", [](WaterContent& c) { c.colour_bar_frames.resize(100); }},
      {"voice length", [](WaterContent& c) { c.voice_blocks[5][1] ^= 1; }},
      {"voice rate", [](WaterContent& c) { c.voice_blocks[10][4] = 156; }},
  };
  for (const Case& k : cases) {
    // A fresh copy for each case keeps the damage from adding up and leaves the shared content
    // whole.
    WaterContent c = Content();
    k.breakit(c);
    EXPECT_THROW(CheckWaterContent(c), std::runtime_error) << k.what;
  }
}

}  // namespace
}  // namespace content
