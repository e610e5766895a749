// The first effect part's carried data: the picture in four planes with its
// palette, the letter colours and font, the scroll text and the seven music
// blocks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/part-letters/letter_font.h"
#include "tools/content/part-letters/music_blocks.h"
#include "tools/content/picture/dac_palette.h"
#include "tools/content/picture/image.h"
#include "tools/content/preview/preview.h"

namespace content {

constexpr int kPictureWidth = 344;
constexpr int kPictureShown = 320;
constexpr int kPictureHeight = 200;
constexpr int kPictureColours = 160;  // pixel values 0..159
constexpr uint32_t kPicturePlanesSize = 68800;
constexpr int kPicturePaletteEntries = 192;
constexpr int kFlashFirst = 128;  // the blue ramp 128-159
constexpr int kFlashColours = 32;
constexpr uint32_t kLetterFontSize = 12160;
constexpr uint32_t kMusicSize = 85814;
constexpr std::array<uint32_t, kMusicBlocks> kMusicBlockBytes = {9736, 7408, 7839, 3140, 14827, 6600, 36264};
// The play list's blocks, entries 1 to 44.
constexpr std::array<int, 44> kPlayOrder = {1, 2, 1, 2, 1, 3, 4, 5, 4, 5, 4, 5, 4, 6, 7, 7, 7, 7, 7, 4, 5, 4,
                                            5, 4, 6, 7, 7, 4, 5, 4, 5, 4, 5, 4, 6, 7, 7, 7, 7, 7, 7, 7, 7, 3};

struct LettersContent {
  IndexedImage picture;                // 344x200
  std::vector<uint8_t> picture_planes;  // four planes of 17,200 bytes
  DacPalette dac{};                     // the designed colours (letters at 160-175)
  std::vector<uint8_t> picture_palette;  // 192 entries, 160-191 stored as FFh
  std::vector<uint8_t> letter_palette;   // 16 entries
  LetterFont font;
  std::vector<uint8_t> scroll_text;
  MusicBlocks music;
};

// Reads palette.txt, picture.txt, font.txt, scroll_text.txt and the songs in
// `data_dir`.
LettersContent MakeLettersContent(const std::string& data_dir, const std::string& font_dir);

// Throws when a number the part relies on does not hold: sizes and layouts,
// colour ranges, the palette's ramps, the font's empty glyphs and columns,
// the text's length and codes, the voice blocks' headers and lengths.
void CheckLettersContent(const LettersContent& content);

void PreviewLettersContent(const LettersContent& content, const Preview& preview);

}  // namespace content
