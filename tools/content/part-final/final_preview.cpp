// What a person looks at and listens to: the palette, every letter frame,
// the font, every page as the split area shows it, a mock of the split
// area, each music block and one pass of the play list.
#include <string>

#include "tools/content/part-final/final_content.h"
#include "tools/content/part-final/final_layout.h"
#include "tools/content/voice/voice_rate.h"

namespace content {
namespace {

void Put(IndexedImage& sheet, const IndexedImage& part, int left, int top) {
  for (int y = 0; y < part.height; ++y) {
    for (int x = 0; x < part.width; ++x) {
      if (sheet.Contains(left + x, top + y)) sheet.at(left + x, top + y) = part.at(x, y);
    }
  }
}

// A page as the split area shows it: lines at rows 5, 18, 31 (three lines)
// or 12, 25 (two), glyph j at x = 14 j; 44 rows.
IndexedImage PagePicture(const FinalContent& c, int page) {
  IndexedImage out(320, 44, 0);
  const uint8_t* p = c.text_pages.data() + page * kPageBytes;
  bool three = p[0] == kThreeLineFlag;
  int lines = three ? 3 : 2;
  for (int l = 0; l < lines; ++l) {
    int row = (three ? 5 : 12) + 13 * l;
    for (int j = 0; j < kPageLineGlyphs; ++j) Put(out, c.glyphs[p[1 + l * kPageLineGlyphs + j]], 14 * j, row);
  }
  return out;
}

}  // namespace

void PreviewFinalContent(const FinalContent& c, const Preview& preview) {
  if (!preview.enabled()) return;

  IndexedImage swatch(128, 128, 0);
  for (int i = 0; i < 256; ++i) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) swatch.at((i % 16) * 8 + x, (i / 16) * 8 + y) = static_cast<uint8_t>(i);
    }
  }
  preview.Picture("final_palette", 128, 128, swatch.pixels, c.palette);

  IndexedImage letters((kLetterWidth + 2) * kLetterFrames, (kLetterHeight + 2) * kLetterAnimationCount, 0);
  for (size_t a = 0; a < c.letter_frames.size(); ++a) {
    for (size_t f = 0; f < c.letter_frames[a].size(); ++f) {
      Put(letters, c.letter_frames[a][f], static_cast<int>(f) * (kLetterWidth + 2),
          static_cast<int>(a) * (kLetterHeight + 2));
    }
  }
  preview.Picture("final_letter_frames", letters.width, letters.height, letters.pixels, c.palette);

  IndexedImage font((kGlyphWidth + 2) * 21, (kGlyphHeight + 2) * 2, 0);
  for (size_t g = 0; g < c.glyphs.size(); ++g) {
    Put(font, c.glyphs[g], static_cast<int>(g % 21) * (kGlyphWidth + 2), static_cast<int>(g / 21) * (kGlyphHeight + 2));
  }
  preview.Picture("final_text_font", font.width, font.height, font.pixels, c.palette);

  // The pages in two sheets of two columns, page after page down each column.
  constexpr int kSheetPages = kPageCount / 2, kColumnPages = kSheetPages / 2;
  for (int sheet = 0; sheet < 2; ++sheet) {
    IndexedImage pages(2 * 324, 46 * kColumnPages, 0);
    for (int k = 0; k < kSheetPages; ++k) {
      Put(pages, PagePicture(c, sheet * kSheetPages + k), 324 * (k / kColumnPages), 46 * (k % kColumnPages));
    }
    preview.Picture("final_text_pages_" + std::to_string(sheet + 1), pages.width, pages.height, pages.pixels,
                    c.palette);
  }

  // The split area with the first page and a word of turning letters, each
  // letter a frame further on than the one before.
  IndexedImage split(320, 72, 0);
  Put(split, PagePicture(c, 0), 0, 0);
  const std::string word = "KALVORENDIUM";
  for (size_t i = 0; i < word.size(); ++i) {
    int a = word[i] - kFirstAnimatedLetter;
    Put(split, c.letter_frames[a][i % kLetterFrames], 10 + 25 * static_cast<int>(i), 47);
  }
  preview.Picture("final_split_area", split.width, split.height, split.pixels, c.palette);

  for (int b = 0; b < kMusicBlockCount; ++b) {
    preview.Voice("final_block" + std::to_string(b + 1), c.music[b], SampleRate(kMusicTimeConstant), false);
  }
  preview.Voice("final_play_list", PlayListPass(c.music), SampleRate(kMusicTimeConstant), false);
}

}  // namespace content
