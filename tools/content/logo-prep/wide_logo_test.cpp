// The wide logo's layout in plane pictures, the checks that refuse a logo
// the programs could not use, and the carried streams themselves.
#include "tools/content/logo-prep/wide_logo.h"

#include <gtest/gtest.h>

#include "kv_data_logo_prep.h"
#include "tools/content/gif/reference_gif_decoder.h"
#include "tools/content/logo-prep/wide_logo_palette.h"

namespace content {
namespace {

// The pattern steps by 7 from column to column and by 13 from row to row, modulo 168, so a byte
// taken from a neighbouring plane or row has a different value and cannot pass by chance.
TEST(WideLogo, PlanePixelsLayOutEveryFourthColumn) {
  IndexedImage logo(kWideLogoWidth, kWideLogoHeight, 0);
  for (int y = 0; y < kWideLogoDrawnRows; ++y)
    for (int x = 0; x < kWideLogoWidth; ++x) logo.at(x, y) = uint8_t((x * 7 + y * 13) % kWideLogoColours);
  // Three bytes are traced in each plane: the first, the last of row 99 (180 * 99 + 179 = 17,999,
  // column 716 + p) and one inside (byte 6,681, pixel (84 + p, 37)).
  for (int p = 0; p < kLogoPlanes; ++p) {
    std::vector<uint8_t> bytes = LogoPlanePixels(logo, p);
    ASSERT_EQ(bytes.size(), 18240u);
    EXPECT_EQ(bytes[0], logo.at(p, 0));
    EXPECT_EQ(bytes[180 * 99 + 179], logo.at(716 + p, 99));
    EXPECT_EQ(bytes[180 * 37 + 21], logo.at(4 * 21 + p, 37));
    // Bytes 18,000 to 18,239 are the undrawn row 100 (180 bytes) followed by the 60 extra bytes.
    for (int i = 180 * 100; i < 18240; ++i) ASSERT_EQ(bytes[i], 0) << "plane " << p << " byte " << i;
  }
}

// A logo from the carried streams, as the programs decode them.
WideLogoContent Carried() {
  const uint8_t* data[] = {kWideLogoPlane0, kWideLogoPlane1, kWideLogoPlane2, kWideLogoPlane3};
  const uint32_t size[] = {kWideLogoPlane0Size, kWideLogoPlane1Size, kWideLogoPlane2Size, kWideLogoPlane3Size};
  WideLogoContent c;
  c.palette = WideLogoPalette().dac;
  c.logo = IndexedImage(kWideLogoWidth, kWideLogoHeight, 0);
  auto decoder = testing::ReferenceGifDecoder::Gif87a();
  for (int p = 0; p < kLogoPlanes; ++p) {
    c.streams[p].bytes.assign(data[p], data[p] + size[p]);
    // The carried bytes come without the encoder's count of table fills, so it is set by hand to
    // the value the check wants. The test below finds the real count by decoding.
    c.streams[p].table_fills = 1;
    c.plane_pixels[p] = decoder.Decode(c.streams[p].bytes).pixels;
    // Undoes LogoPlanePixels: byte 180 y + k of plane p goes back to column 4 k + p. The 60 extra
    // bytes have no logo pixel and stay in plane_pixels alone.
    for (int y = 0; y < kWideLogoHeight; ++y)
      for (int k = 0; k < kWideRowBytes; ++k) c.logo.at(4 * k + p, y) = c.plane_pixels[p].at(size_t(180 * y + k));
  }
  return c;
}

TEST(WideLogo, CarriedStreamsPassTheChecks) {
  WideLogoContent c = Carried();
  EXPECT_NO_THROW(CheckWideLogo(c));
  for (int p = 0; p < kLogoPlanes; ++p) {
    testing::DecodedGif d = testing::ReferenceGifDecoder::Gif87a().Decode(c.streams[p].bytes);
    EXPECT_TRUE(d.signature_matched);
    EXPECT_EQ(d.clears_when_full, 1) << "plane " << p;
    EXPECT_EQ(d.pixels.size(), 18240u);
  }
}

// In the case of the stream that decodes otherwise, byte 500 = 180 * 2 + 140 of plane 3 is pixel
// (563, 2). Both copies get the same flipped bit, so plane and logo still agree and only the
// decoded stream differs from them.
TEST(WideLogo, ChecksRefuseWhatTheProgramsCannotUse) {
  const WideLogoContent good = Carried();
  struct Case {
    const char* what;
    std::function<void(WideLogoContent&)> spoil;
  } cases[] = {
      {"a colour above 167", [](WideLogoContent& c) { c.logo.at(300, 40) = 168; }},
      {"row 100 drawn", [](WideLogoContent& c) { c.logo.at(5, 100) = 3; }},
      {"an extra byte drawn", [](WideLogoContent& c) { c.plane_pixels[2][18239] = 1; }},
      {"a plane out of step with the logo", [](WideLogoContent& c) { std::swap(c.plane_pixels[0], c.plane_pixels[1]); }},
      {"another signature", [](WideLogoContent& c) { c.streams[3].bytes[4] = '9'; }},
      {"another screen size", [](WideLogoContent& c) { c.streams[1].bytes[8] = 58; }},
      {"no table fill", [](WideLogoContent& c) { c.streams[0].table_fills = 0; }},
      {"a stream that decodes otherwise", [](WideLogoContent& c) { c.plane_pixels[3][500] ^= 1; c.logo.at(4 * 140 + 3, 2) ^= 1; }},
      {"a colour 0 that is not black", [](WideLogoContent& c) { c.palette[2] = 1; }},
  };
  for (const Case& k : cases) {
    // Each case starts from a fresh copy, so one spoiled fact does not carry over into the next
    // case.
    WideLogoContent c = good;
    k.spoil(c);
    EXPECT_THROW(CheckWideLogo(c), std::runtime_error) << k.what;
  }
}

TEST(WideLogoPalette, RampsStayInColours0To167) {
  PaletteDesign d = WideLogoPalette();
  EXPECT_EQ(d.dac[0] | d.dac[1] | d.dac[2], 0);
  for (const Ramp& r : d.ramps) {
    EXPECT_GE(r.range.first, 1) << r.name;
    // The sum is one past the ramp's last colour, so 168 is still allowed: the star ramp gives 153
    // + 15.
    EXPECT_LE(r.range.first + r.range.count, kWideLogoColours) << r.name;
  }
  for (int i = 3 * kWideLogoColours; i < 768; ++i) ASSERT_EQ(d.dac[size_t(i)], 0) << "byte " << i;
}

}  // namespace
}  // namespace content
