/*
 * Paints small scenes from text, checking where pixels land, which palette ranges they use, and
 * that faulty descriptions are reported with their position.
 */
#include "tools/content/scene/scene_painter.h"

#include <gtest/gtest.h>

namespace content {
namespace {

// Sky owns colours 1 to 16 and gold 17 to 32, so a pixel's value alone tells which ramp it came
// from.
const char* kPalette = R"(
colour 0 #000000
ramp sky first=1 count=16
stop 0 #000000
stop 1 #8080ff
ramp gold first=17 count=16
stop 0 #000000
stop 1 #ffd040
)";

IndexedImage Paint(const std::string& scene) {
  PaletteDesign p = ParsePaletteDesign(ParseDescription(kPalette, "p.txt"));
  return PaintScene(ParseDescription(scene, "s.txt"), p, KV_FONT_DIR);
}

TEST(Scene, PaintsOnlyTheCanvasRowsInTheirRamps) {
  IndexedImage out = Paint(R"(
picture width=64 height=40 top=10 rows=20 dither=ordered
sky ramp=sky from=0 to=19 start=0.2 end=1
text "ZK" font=DejaVuSans-Bold.ttf size=14 x=32 baseline=16 style=metal ramp=gold outline=1
)");
  ASSERT_EQ(out.width, 64);
  ASSERT_EQ(out.height, 40);
  int gold = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 64; ++x) {
      uint8_t v = out.at(x, y);
      // With top=10 and rows=20 the canvas covers picture rows 10 to 29; the rows around it must
      // stay 0.
      if (y < 10 || y >= 30) {
        ASSERT_EQ(v, 0) << x << "," << y;
      } else {
        EXPECT_TRUE(v >= 1 && v <= 32) << int(v);
        // Counts pixels from the gold ramp, proving that the text was drawn and kept its own range
        // over the sky.
        gold += v >= 17;
      }
    }
  }
  EXPECT_GT(gold, 40);
  // The sky brightens downwards.
  EXPECT_LT(out.at(0, 10), out.at(0, 29));
}

TEST(Scene, MistakesNameTheirLine) {
  const char* bad[] = {
      "sky ramp=sky from=0 to=1",                                           // no picture first
      "picture width=8 height=8\nsky ramp=sea from=0 to=1",                 // no such ramp
      "picture width=8 height=8\ncloud x=1",                                // unknown element
      "picture width=8 height=8 top=4 rows=5",                              // past the bottom
      "picture width=8 height=8\ntext \"A\" font=None.ttf size=8 baseline=6 ramp=gold",  // no font
  };
  // Each description must throw, and the message must carry the source name given to
  // ParseDescription, whether the parser, the palette or the font loader found the mistake.
  for (const char* text : bad) {
    try {
      Paint(text);
      ADD_FAILURE() << text;
    } catch (const DescriptionError& e) {
      EXPECT_NE(std::string(e.what()).find("s.txt:"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace content
