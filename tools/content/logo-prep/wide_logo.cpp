#include "tools/content/logo-prep/wide_logo.h"

#include <stdexcept>

#include "tools/content/gif/gif_colour_table.h"
#include "tools/content/gif/reference_gif_decoder.h"
#include "tools/content/logo-prep/logo_painter.h"
#include "tools/content/logo-prep/wide_logo_palette.h"

namespace content {
namespace {

void Require(bool fact, const std::string& what) {
  if (!fact) throw std::runtime_error("wide logo: " + what);
}

uint16_t Word(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }

}  // namespace

std::vector<uint8_t> LogoPlanePixels(const IndexedImage& logo, int plane) {
  std::vector<uint8_t> bytes(kLogoPlaneBytes, 0);
  for (int y = 0; y < logo.height; ++y)
    for (int x = plane; x < logo.width; x += kLogoPlanes) bytes.at(size_t(kWideRowBytes * y + x / 4)) = logo.at(x, y);
  return bytes;
}

WideLogoContent MakeWideLogo(const std::string& data_dir, const std::string& font_dir) {
  WideLogoContent c;
  PaletteDesign palette = WideLogoPalette();
  c.palette = palette.dac;
  IndexedImage drawn = PaintLogo(ReadDescription(data_dir + "/wide_logo.txt"), palette, font_dir);
  Require(drawn.width == kWideLogoWidth && drawn.height == kWideLogoDrawnRows,
          "the description draws 720x100 (rows 0 to 99)");
  c.logo = IndexedImage(kWideLogoWidth, kWideLogoHeight, 0);
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x) c.logo.at(x, y) = drawn.at(x, y);
  GifColourTable table = GifColourTableFromDac(c.palette);
  for (int p = 0; p < kLogoPlanes; ++p) {
    c.plane_pixels[p] = LogoPlanePixels(c.logo, p);
    c.streams[p] = WriteGif(GifPicture{kLogoPlaneWidth, kLogoPlaneHeight, c.plane_pixels[p], table,
                                       GifSignature::Gif87a});
  }
  return c;
}

void CheckWideLogo(const WideLogoContent& c) {
  const IndexedImage& logo = c.logo;
  Require(logo.width == kWideLogoWidth && logo.height == kWideLogoHeight, "the logo is 720x101");
  bool drawn = false;
  for (int y = 0; y < logo.height; ++y) {
    for (int x = 0; x < logo.width; ++x) {
      uint8_t v = logo.at(x, y);
      Require(v < kWideLogoColours, "the logo uses colours 0 to 167 only");
      if (y >= kWideLogoDrawnRows) Require(v == 0, "row 100 of the logo is colour 0");
      drawn = drawn || v != 0;
    }
  }
  Require(drawn, "the logo is not blank");
  Require(c.palette[0] == 0 && c.palette[1] == 0 && c.palette[2] == 0, "colour 0 is black");

  auto decoder = testing::ReferenceGifDecoder::Gif87a();
  for (int p = 0; p < kLogoPlanes; ++p) {
    const std::string plane = "plane " + std::to_string(p) + ": ";
    const std::vector<uint8_t>& pixels = c.plane_pixels[p];
    Require(pixels.size() == size_t(kLogoPlaneBytes), plane + "18,240 bytes");
    for (int y = 0; y < kWideLogoHeight; ++y)
      for (int k = 0; k < kWideRowBytes; ++k)
        Require(pixels[size_t(kWideRowBytes * y + k)] == logo.at(4 * k + p, y),
                plane + "byte 180 y + k holds logo pixel (4 k + plane, y)");
    for (int i = kLogoPlaneBytes - kLogoPlaneExtraBytes; i < kLogoPlaneBytes; ++i)
      Require(pixels[size_t(i)] == 0, plane + "the 60 bytes after the logo are colour 0");

    const std::vector<uint8_t>& b = c.streams[p].bytes;
    Require(b.size() > 13 && std::string(b.begin(), b.begin() + 6) == "GIF87a", plane + "the stream begins GIF87a");
    Require(Word(b, 6) == kLogoPlaneWidth && Word(b, 8) == kLogoPlaneHeight, plane + "the stream's screen is 320x57");
    Require(c.streams[p].table_fills == kLogoPlaneTableFills,
            plane + "the LZW table fills exactly once (it fills " + std::to_string(c.streams[p].table_fills) +
                " times): change the logo's detail");
    testing::DecodedGif d = decoder.Decode(b);
    Require(d.error.empty() && d.signature_matched && d.images == 1 && d.end_in_last_byte,
            plane + "the stream decodes cleanly" + (d.error.empty() ? "" : " (" + d.error + ")"));
    Require(d.clears_when_full == kLogoPlaneTableFills && d.clears_not_full == 0,
            plane + "the stream clears its table only when it is full");
    Require(d.pixels == pixels, plane + "the stream decodes to the plane's bytes");
  }
}

void PreviewWideLogo(const WideLogoContent& c, const Preview& preview) {
  preview.Picture("logo_prep_wide_logo", c.logo.width, c.logo.height, c.logo.pixels, c.palette);
}

}  // namespace content
