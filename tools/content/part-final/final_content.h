// The final part's carried data: its palette, the turning letters and the
// blank box, the text pages' font and pages, the scroller's text and the
// nine blocks of its music.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/part-final/final_layout.h"
#include "tools/content/part-final/final_music.h"
#include "tools/content/picture/dac_palette.h"
#include "tools/content/picture/image.h"
#include "tools/content/preview/preview.h"

namespace content {

struct FinalContent {
  DacPalette palette{};
  std::vector<std::vector<IndexedImage>> letter_frames;  // 'A'-'Y', 14 frames each
  std::vector<uint8_t> letter_animations;                // 25 x 8,736 bytes
  std::vector<uint8_t> blank_box;                        // 8,736 zero bytes
  std::vector<IndexedImage> glyphs;                      // 41
  std::vector<uint8_t> text_font;                        // 41 x 168 bytes
  std::vector<std::vector<std::string>> page_lines;      // as written
  std::vector<uint8_t> text_pages;                       // 52 x 70 bytes
  std::string scroll_characters;                         // 7,261, index 0 a blank
  std::vector<uint8_t> scroll_text;                      // with the end mark
  MusicBlocks music;                                     // samples
  std::array<std::vector<uint8_t>, kMusicBlockCount> blocks;  // voice blocks
};

// Reads the descriptions in `data_dir` (final_palette.txt, letters.txt,
// text_font.txt, text_pages.txt, scroll_text.txt, final_music.song) and
// makes the data; the palette's colours 0-167 are the wide logo's.
FinalContent MakeFinalContent(const std::string& data_dir, const std::string& font_dir);

// Throws when a fact the part relies on does not hold (sizes, colour
// ranges, blank columns, line flags, the text's characters and length, the
// blocks' exact lengths and format); reads the carried bytes themselves.
void CheckFinalContent(const FinalContent& content);

void PreviewFinalContent(const FinalContent& content, const Preview& preview);

}  // namespace content
