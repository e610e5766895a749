// The logo preparer's carried data: the 720x101 wide logo as four one-plane
// pictures of 320x57, one for each VGA plane of the 720-pixel-wide layout.
// Decoded byte 180 y + x div 4 of the stream for plane x mod 4 is logo pixel
// (x, y); the 60 bytes beyond the 101 rows are colour 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/gif/gif_writer.h"
#include "tools/content/picture/dac_palette.h"
#include "tools/content/picture/image.h"
#include "tools/content/preview/preview.h"

namespace content {

constexpr int kWideLogoWidth = 720;
constexpr int kWideLogoHeight = 101;
constexpr int kWideLogoDrawnRows = 100;  // rows 0 to 99; row 100 is colour 0
constexpr int kWideRowBytes = 180;       // one plane's bytes of a logo row
constexpr int kLogoPlanes = 4;
constexpr int kLogoPlaneWidth = 320;     // each plane picture's screen
constexpr int kLogoPlaneHeight = 57;
constexpr int kLogoPlaneBytes = kLogoPlaneWidth * kLogoPlaneHeight;  // 18,240
constexpr int kLogoPlaneExtraBytes = kLogoPlaneBytes - kWideRowBytes * kWideLogoHeight;  // 60
constexpr int kLogoPlaneTableFills = 1;

struct WideLogoContent {
  IndexedImage logo;  // 720 x 101
  DacPalette palette{};
  std::array<std::vector<uint8_t>, kLogoPlanes> plane_pixels;  // 18,240 each
  std::array<GifStream, kLogoPlanes> streams;
};

// The bytes of plane `plane`: logo pixel (4 k + plane, y) at 180 y + k, then
// the 60 extra bytes of colour 0.
std::vector<uint8_t> LogoPlanePixels(const IndexedImage& logo, int plane);

// Paints the logo from `data_dir`/wide_logo.txt in the wide logo palette
// and lays it out as the four plane pictures.
WideLogoContent MakeWideLogo(const std::string& data_dir, const std::string& font_dir);

// Throws when a fact the programs rely on does not hold: the logo's size
// and colours, its blank last row, the plane layout and the 60 extra bytes,
// each stream's signature, size and single table fill, and what the
// programs' decoder makes of it.
void CheckWideLogo(const WideLogoContent& content);

void PreviewWideLogo(const WideLogoContent& content, const Preview& preview);

}  // namespace content
