/*
 * Builds the part's picture, palettes, letter font, scroll text and music from the data directory,
 * then checks and previews them. MakeLettersContent reads the palette design first, because its
 * ramps steer both the painting and the dithering and its colours fill the two stored palettes.
 * CheckLettersContent compares the finished data with fixed sizes, colour ranges and byte layouts,
 * and throws at the first rule broken. Making does not run the checks, so the caller has to ask
 * for them.
 */
#include "tools/content/part-letters/letters_content.h"

#include <algorithm>
#include <stdexcept>

#include "tools/content/glyph/plane_strips.h"
#include "tools/content/part-letters/landscape.h"
#include "tools/content/part-letters/scroll_text.h"
#include "tools/content/picture/palette_design.h"
#include "tools/content/picture/ramp_quantizer.h"
#include "tools/content/voice/voc_writer.h"
#include "tools/content/voice/voice_rate.h"

namespace content {
namespace {

constexpr uint8_t kStoredWhite = 0xFF;  // entries 160-191: the DAC takes FFh as 63
constexpr double kMinFlashShare = 0.3;  // of the shown picture in the blue ramp
constexpr int kMaxClippedSamples = 0;

void Require(bool fact, const std::string& what) {
  if (!fact) throw std::runtime_error("first effect part content: " + what);
}

// The plain sum of the three components, 0 to 189 for 6-bit colours; enough to test that a ramp
// does not fall.
int Brightness(const std::vector<uint8_t>& palette, int entry) {
  return palette[size_t(entry * 3)] + palette[size_t(entry * 3 + 1)] + palette[size_t(entry * 3 + 2)];
}

void CheckPicture(const LettersContent& c) {
  const IndexedImage& p = c.picture;
  Require(p.width == kPictureWidth && p.height == kPictureHeight, "the picture is 344x200");
  int blue = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      uint8_t v = p.at(x, y);
      Require(v < kPictureColours, "the picture uses colours 0 to 159 only");
      // Colours of 160 and up were refused just above, so what the other branch counts from
      // kFlashFirst on is the blue ramp alone.
      if (x >= kPictureShown) Require(v == 0, "the hidden columns 320 to 343 are colour 0");
      else blue += v >= kFlashFirst;
    }
  }
  // The least accepted share is 0.3 of 320 x 200, so 19,200 of the 64,000 shown pixels.
  Require(blue >= kMinFlashShare * kPictureShown * kPictureHeight,
          "the blue ramp covers a third of the picture, where the flash shows it");
  // The size has to be right before the loops below index the planes.
  Require(c.picture_planes.size() == kPicturePlanesSize, "PicturePlanes is 68,800 bytes");
  // A plane holds every fourth column: 344 / 4 = 86 bytes a row, and 200 rows make 17,200. Pixel
  // (5, 1) is byte 1 of row 1 in plane 1, at 17200 + 86 + 1 = 17287.
  for (int p4 = 0; p4 < 4; ++p4) {
    for (int r = 0; r < kPictureHeight; ++r) {
      for (int b = 0; b < 86; ++b) {
        Require(c.picture_planes[size_t(p4 * 17200 + 86 * r + b)] == p.at(4 * b + p4, r),
                "byte 86 r + b of plane p is pixel (4 b + p, r)");
      }
    }
  }
}

void CheckPalettes(const LettersContent& c) {
  const std::vector<uint8_t>& pal = c.picture_palette;
  Require(pal.size() == kPicturePaletteEntries * 3u, "PicturePalette is 576 bytes");
  for (int i = 0; i < 160; ++i) {
    for (int k = 0; k < 3; ++k) Require(pal[size_t(i * 3 + k)] <= 63, "picture colours are 6-bit");
  }
  // Neighbouring entries may be equally bright, here and in the two ramps below: rounding to 6
  // bits can make them meet.
  for (int i = 0; i < 64; ++i) {
    Require(pal[size_t(i * 3)] == pal[size_t(i * 3 + 1)] && pal[size_t(i * 3)] == pal[size_t(i * 3 + 2)],
            "entries 0 to 63 are greys");
    if (i > 0) Require(Brightness(pal, i) >= Brightness(pal, i - 1), "the greys rise");
  }
  for (int i = 64; i < 128; ++i) {
    Require(pal[size_t(i * 3)] >= pal[size_t(i * 3 + 1)] && pal[size_t(i * 3 + 1)] >= pal[size_t(i * 3 + 2)],
            "entries 64 to 127 are warm");
    if (i > 64) Require(Brightness(pal, i) >= Brightness(pal, i - 1), "the warm ramp rises");
  }
  for (int i = kFlashFirst; i < kFlashFirst + kFlashColours; ++i) {
    Require(pal[size_t(i * 3 + 2)] >= pal[size_t(i * 3)], "entries 128 to 159 are blue");
    if (i > kFlashFirst) Require(Brightness(pal, i) >= Brightness(pal, i - 1), "the blue ramp rises");
  }
  // As no component passed the first loop above 63, a sum of 189 can only be pure white.
  Require(Brightness(pal, kFlashFirst) < 30 && Brightness(pal, 159) == 3 * 63,
          "the blue ramp runs from dark to white");
  for (size_t i = 160 * 3; i < pal.size(); ++i) Require(pal[i] == kStoredWhite, "entries 160 to 191 are FFh");
  Require(c.letter_palette.size() == 48, "LetterPalette is 48 bytes");
  for (uint8_t v : c.letter_palette) Require(v <= 63, "letter colours are 6-bit");
}

void CheckFont(const LettersContent& c) {
  // Both sizes come first, since the loop indexes the glyphs and steps through the bytes in blocks
  // of 304: 40 x 304 = 12,160.
  Require(c.font.bytes.size() == kLetterFontSize, "LetterFont is 12,160 bytes");
  Require(c.font.glyphs.size() == size_t(kGlyphCount), "LetterFont has 40 glyphs");
  for (int g = 0; g < kGlyphCount; ++g) {
    const IndexedImage& glyph = c.font.glyphs[size_t(g)];
    int ink = 0;
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        uint8_t v = glyph.at(x, y);
        Require(v == 0 || (v >= kLetterColour0 && v < kLetterColour0 + kLetterColours),
                "glyph pixels are 0 or colours 160 to 175");
        // Ink 12 pixels wide starts at column 1 and ends at column 12, and its rim reaches column
        // 13. Wider ink in the font description would spill into these columns.
        if (x >= 14) Require(v == 0, "columns 14 and 15 of every glyph are 0");
        ink += v != 0;
      }
    }
    // The count takes in rim pixels as well as the letter itself.
    if (g < kDrawnGlyphs) Require(ink > 30, "glyph " + std::to_string(g) + " is drawn");
    else Require(ink == 0, "glyphs 35 to 39 are empty");
    // Encodes the picture again and compares it with the stored bytes, so that the images used for
    // the preview cannot drift from the data.
    std::vector<uint8_t> blocks = PlaneStrips(glyph);
    Require(std::equal(blocks.begin(), blocks.end(), c.font.bytes.begin() + g * kGlyphBytes),
            "block q of a glyph holds its columns q, q + 4, q + 8, q + 12");
  }
}

void CheckText(const LettersContent& c) {
  const std::vector<uint8_t>& t = c.scroll_text;
  Require(t.size() == kScrollTextCharacters + 2u, "ScrollText is a space, 2,850 characters and the end mark");
  Require(t.front() == ' ' && t.back() == kEndMark, "entry 0 is a space, the end mark follows the text");
  int pauses = 0, tabs = 0;
  // Skips the leading space and the end mark, which were checked above, and so tests exactly the
  // 2,850 characters between them.
  for (size_t i = 1; i + 1 < t.size(); ++i) {
    uint8_t v = t[i];
    pauses += v == kPauseCode;
    tabs += v == kTab;
    // The digit 0 is refused because the letter font draws only 1 to 9.
    bool allowed = (v >= 'A' && v <= 'Z') || (v >= '1' && v <= '9') || v == ' ' || v == kPauseCode || v == kTab;
    Require(allowed, "the text holds upper-case letters, the digits 1 to 9, spaces, a pause and a TAB only");
  }
  Require(pauses == 1 && tabs == 1, "the text holds one pause code and one TAB");
}

void CheckMusic(const LettersContent& c) {
  uint32_t total = 0;
  for (int b = 0; b < kMusicBlocks; ++b) {
    const std::vector<uint8_t>& v = c.music.voices[size_t(b)];
    uint32_t samples = kMusicBlockSamples[size_t(b)];
    std::string name = "MusicBlock" + std::to_string(b + 1);
    // Seven bytes surround the samples: type, three length bytes, time constant, packing and
    // terminator. 1,000 samples therefore make 1,007 bytes. Passing this first also makes the
    // header reads below valid.
    Require(v.size() == kMusicBlockBytes[size_t(b)] && v.size() == samples + 7, name + " has its exact size");
    // The block length is 24 bits, low byte first. It counts the time constant and packing bytes
    // with the samples, hence samples + 2, but not the type, the length itself or the terminator.
    uint32_t length = v[1] | v[2] << 8 | v[3] << 16;
    Require(v[0] == 1 && length == samples + 2 && v[4] == kRate8000 && v[5] == 0,
            name + " is one sound block at time constant 131");
    Require(v.back() == 0, name + " ends with the terminator");
    Require(v.size() >= 120, name + " is at least 120 bytes");
    int clipped = 0;
    // Counts samples at the extremes, 0, 1 and 255; with a limit of zero, a single one fails the
    // block.
    for (uint8_t s : c.music.samples[size_t(b)]) clipped += s <= 1 || s >= 255;
    Require(clipped <= kMaxClippedSamples, name + " does not clip");
    total += uint32_t(v.size());
  }
  Require(total == kMusicSize, "the music is 85,814 bytes");
}

}  // namespace

LettersContent MakeLettersContent(const std::string& data_dir, const std::string& font_dir) {
  LettersContent c;
  PaletteDesign design = ReadPaletteDesign(data_dir + "/palette.txt");
  c.dac = design.dac;

  // The order of these names sets the ramp numbers. `ranges` and `counts` are filled in the same
  // order, so a number painted into the picture selects the matching colours when dithering.
  LandscapeRamps ramps{{"grey", "warm", "blue"}, {}};
  std::vector<ColourRange> ranges;
  for (const std::string& name : ramps.names) {
    ranges.push_back(design.Find(name).range);
    ramps.counts.push_back(design.Find(name).range.count);
  }
  LandscapePaint paint = PaintLandscape(ReadDescription(data_dir + "/picture.txt"), ramps);
  c.picture = DitherPositions(paint.position, paint.ramp, ranges, Dither::Ordered, 0);
  c.picture_planes = PlaneStrips(c.picture);

  // Only entries 0 to 159 carry real colours. The 32 after them are filled with FFh, and the
  // letters' 16 colours, which lie in that span, go into a palette of their own.
  c.picture_palette.assign(c.dac.begin(), c.dac.begin() + 160 * 3);
  c.picture_palette.resize(kPicturePaletteEntries * 3, kStoredWhite);
  c.letter_palette.assign(c.dac.begin() + kLetterColour0 * 3, c.dac.begin() + (kLetterColour0 + kLetterColours) * 3);

  c.font = MakeLetterFont(ReadDescription(data_dir + "/font.txt"), font_dir);
  c.scroll_text = MakeScrollText(data_dir + "/scroll_text.txt");
  c.music = MakeMusicBlocks(data_dir);
  return c;
}

// Run this before handing the content on; a normal return means that each group of checks passed.
void CheckLettersContent(const LettersContent& c) {
  CheckPicture(c);
  CheckPalettes(c);
  CheckFont(c);
  CheckText(c);
  CheckMusic(c);
}

void PreviewLettersContent(const LettersContent& c, const Preview& preview) {
  if (!preview.enabled()) return;
  // Uses the full DAC colours, since the stored picture palette holds FFh where the letters have
  // theirs.
  preview.Picture("letters_picture", kPictureWidth, kPictureHeight, c.picture.pixels, c.dac);
  // The font as a sheet of 8 x 5 glyphs on a grey ground.
  IndexedImage sheet(8 * 18, 5 * 21, 40);
  // Each 16x19 glyph sits in an 18x21 cell with a one-pixel margin. Glyph 9 is in column 1 of row
  // 1, so its corner lands at (19, 22). Pixels of 0 are skipped to let the ground show through.
  for (int g = 0; g < kGlyphCount; ++g) {
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        uint8_t v = c.font.glyphs[size_t(g)].at(x, y);
        if (v != 0) sheet.at(g % 8 * 18 + 1 + x, g / 8 * 21 + 1 + y) = v;
      }
    }
  }
  preview.Picture("letters_font", sheet.width, sheet.height, sheet.pixels, c.dac);
  std::vector<uint8_t> piece;
  for (int b = 0; b < kMusicBlocks; ++b) {
    preview.Voice("letters_music_block" + std::to_string(b + 1), c.music.samples[size_t(b)], SampleRate(kRate8000),
                  false);
  }
  // The play order numbers blocks from 1, the sample arrays from 0. Joining raw samples leaves out
  // the block headers, so the list is heard as one piece, with repeated blocks copied again.
  for (int block : kPlayOrder) {
    const std::vector<uint8_t>& s = c.music.samples[size_t(block - 1)];
    piece.insert(piece.end(), s.begin(), s.end());
  }
  preview.Voice("letters_music_play_list", piece, SampleRate(kRate8000), false);
}

}  // namespace content
