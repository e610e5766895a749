#include "host/sdl/picture_scaler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace host {
namespace {

// The monitor's rectangle and the number of blended positions per axis, as
// linear filtering of the whole-number enlargement gives them (sampled at
// each screen pixel's centre): a whole multiple blends nothing, 3.6 screen
// rows a picture row blend at most one row at each edge between picture
// rows, 2.5 at most two.
TEST(PictureScaler, TapsBlendOnlyAtEdges) {
  struct Case {
    int w, h;
    PictureRect rect;
    int blended_columns, blended_rows;
  };
  for (const Case& c : {Case{960, 720, {0, 0, 960, 720}, 0, 238},
                        Case{640, 400, {53, 0, 533, 400}, 529, 0},  // narrower than 2 x 320
                        Case{1280, 960, {0, 0, 1280, 960}, 0, 238},
                        Case{1000, 600, {100, 0, 800, 600}, 478, 0}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    PictureScaler s;
    s.SetOutput(c.w, c.h);
    EXPECT_EQ(s.rect().x, c.rect.x);
    EXPECT_EQ(s.rect().y, c.rect.y);
    EXPECT_EQ(s.rect().w, c.rect.w);
    EXPECT_EQ(s.rect().h, c.rect.h);
    int columns = 0, rows = 0;
    for (const auto& t : s.columns()) {
      columns += t.weight != 0;
      ASSERT_LT(t.second, 320);
      ASSERT_LE(t.second - t.first, 1);
    }
    for (const auto& t : s.rows()) {
      rows += t.weight != 0;
      ASSERT_LT(t.second, 200);
      ASSERT_LE(t.second - t.first, 1);
    }
    EXPECT_EQ(columns, c.blended_columns);
    EXPECT_EQ(rows, c.blended_rows);
    // Every picture pixel is seen on its own somewhere.
    std::vector<bool> seen(200);
    for (const auto& t : s.rows())
      if (t.weight == 0) seen[t.first] = true;
    for (int y = 0; y < 200; ++y) EXPECT_TRUE(seen[size_t(y)]) << "row " << y;
  }
}

// Drawn into a pixel buffer with a pitch wider than the output: the
// channels land where the layout says, flat areas keep their exact
// colour, a blended row lies between its two neighbours, and the pitch's
// spare bytes and the letterbox are left as they must be.
TEST(PictureScaler, DrawsInTheLayoutWithBlendsBetweenNeighbours) {
  std::vector<uint8_t> rgb(320 * 200 * 3);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      uint8_t* p = &rgb[size_t(y * 320 + x) * 3];
      p[0] = uint8_t(y < 100 ? 250 : 10), p[1] = 20, p[2] = uint8_t(x);
    }
  const int w = 700, h = 600, pitch = w * 4 + 64;
  std::vector<uint8_t> pixels(size_t(pitch) * h, 0xEE);
  PictureScaler s;
  s.SetOutput(w, h);
  const PixelLayout layout{0, 8, 16, 0xFF000000u};  // R in the low byte, opaque alpha
  s.Draw(rgb.data(), pixels.data(), pitch, layout);
  auto at = [&](int x, int y) {
    uint32_t v;
    std::memcpy(&v, &pixels[size_t(y) * pitch + size_t(x) * 4], 4);
    return v;
  };
  const PictureRect r = s.rect();  // 700x525 at y 37
  EXPECT_EQ(r.y, 37);
  EXPECT_EQ(at(0, 0), 0xFF000000u) << "letterbox: opaque black";
  EXPECT_EQ(at(w - 1, h - 1), 0xFF000000u);
  EXPECT_EQ(pixels[size_t(pitch) * 10 + size_t(w) * 4], 0xEE) << "the pitch's spare bytes stay";
  EXPECT_EQ(at(0, r.y + 5), 0xFF000000u | 20u << 8 | 250u) << "top-left picture pixel exact";
  EXPECT_EQ(at(w - 1, r.y + r.h - 1), 0xFF000000u | 319u << 16 | 20u << 8 | 10u);
  // Down the middle column: red steps once from 250 to 10, through at
  // most one blended row, never outside the two.
  int blended = 0;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint32_t red = at(350, y) & 0xFF;
    ASSERT_TRUE(red >= 10 && red <= 250) << y;
    blended += red != 10 && red != 250;
    ASSERT_EQ(at(350, y) >> 8 & 0xFF, 20u) << "a flat channel stays exact through blends";
  }
  EXPECT_LE(blended, 1);
  // Without a picture: all black.
  s.Draw(nullptr, pixels.data(), pitch, layout);
  for (int y = 0; y < h; y += 7)
    for (int x = 0; x < w; x += 13) ASSERT_EQ(at(x, y), 0xFF000000u);
}

// A picture changed in a few rows, drawn over the previous one with only
// those rows: the output is exactly a full drawing of the new picture, the
// bands drawn hold every output row that differs, and no output row is in
// a band unless it is made from a changed row.
TEST(PictureScaler, ChangedRowsDrawnAloneGiveTheFullPicture) {
  auto picture = [](int seed) {
    std::vector<uint8_t> rgb(320 * 200 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7 + i / 960 * 13);
    for (int y : {0, 57, 58, 120, 199})
      if (seed)
        for (int x = 0; x < 320 * 3; ++x) rgb[size_t(y) * 960 + size_t(x)] ^= uint8_t(seed * (x % 5 + 1));
    return rgb;
  };
  const std::vector<uint8_t> before = picture(0), after = picture(1);
  bool changed[200] = {};
  for (int y : {0, 57, 58, 120, 199}) changed[y] = true;
  const PixelLayout layout{16, 8, 0, 0xFF000000u};
  for (auto [w, h] : {std::pair{960, 720}, {700, 600}, {1000, 600}, {640, 400}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const int pitch = w * 4;
    PictureScaler s;
    s.SetOutput(w, h);
    std::vector<uint8_t> full(size_t(pitch) * h), partial(size_t(pitch) * h);
    s.Draw(after.data(), full.data(), pitch, layout);
    s.Draw(before.data(), partial.data(), pitch, layout);
    const std::vector<uint8_t> old = partial;
    std::vector<PictureRect> bands;
    s.DrawChanged(after.data(), changed, partial.data(), pitch, layout, bands);
    ASSERT_EQ(partial, full);
    std::vector<bool> in_band(static_cast<size_t>(h));
    for (const PictureRect& b : bands) {
      EXPECT_EQ(b.x, s.rect().x);
      EXPECT_EQ(b.w, s.rect().w);
      for (int y = b.y; y < b.y + b.h; ++y) in_band[size_t(y)] = true;
    }
    for (int y = 0; y < h; ++y) {
      const bool differs = std::memcmp(&old[size_t(y) * pitch], &full[size_t(y) * pitch], size_t(pitch)) != 0;
      if (differs) {
        ASSERT_TRUE(in_band[size_t(y)]) << "row " << y << " changed but not drawn";
      }
      if (in_band[size_t(y)]) {
        const auto& t = s.rows()[size_t(y - s.rect().y)];
        ASSERT_TRUE(changed[t.first] || changed[t.second]) << "row " << y << " drawn for nothing";
      }
    }
    EXPECT_EQ(bands.size(), 4u) << "rows 57 and 58 make one band";
  }
}

}  // namespace
}  // namespace host
