// The loader's carried data: the title picture with its palette, and the two
// looped voices it starts between the parts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/gif/gif_writer.h"
#include "tools/content/picture/dac_palette.h"
#include "tools/content/picture/image.h"
#include "tools/content/preview/preview.h"

namespace content {

constexpr int kTitleWidth = 320;
constexpr int kTitleHeight = 200;
constexpr int kTitleFirstRow = 126;  // the drawing lies in rows 126..197
constexpr int kTitleLastRow = 197;
constexpr int kTitleColours = 176;   // pixel values 0..175
constexpr int kTitleTableFills = 1;

constexpr uint32_t kStripLoopSamples = 11761;  // at 8,000 Hz
constexpr uint32_t kTitleLoopSamples = 6674;   // at 10,000 Hz
constexpr uint32_t kTitleLoopOffset = 0x2E02;  // StripLoop's looped chain comes first

struct LoaderContent {
  IndexedImage title_pixels;
  GifStream title_picture;
  DacPalette title_palette{};
  std::vector<uint8_t> strip_loop;  // samples
  std::vector<uint8_t> title_loop;  // samples
  std::vector<uint8_t> voices;      // StripLoop's chain, then TitleLoop's at kTitleLoopOffset
};

// Reads the descriptions in `data_dir` (title_palette.txt, title_picture.txt,
// strip_loop.song, title_loop.song) and makes the data.
LoaderContent MakeLoaderContent(const std::string& data_dir, const std::string& font_dir);

// Throws when a fact the loader relies on does not hold: the picture's size,
// colours, blank rows and single table fill, the black colour 0, the voices'
// layout.
void CheckLoaderContent(const LoaderContent& content);

void PreviewLoaderContent(const LoaderContent& content, const Preview& preview);

}  // namespace content
