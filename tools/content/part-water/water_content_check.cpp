// The facts of the water part's data that its code relies on; the
// generator refuses to build data that breaks one.
#include <stdexcept>

#include "tools/content/part-water/water_content.h"
#include "tools/content/voice/voc_writer.h"

namespace content {
namespace {

// Throws at the first broken fact, so a later check may lean on every fact required before it,
// such as a size that keeps an index in range.
void Require(bool fact, const std::string& what) {
  if (!fact) throw std::runtime_error("water content: " + what);
}

void CheckScene(const std::vector<uint8_t>& b) {
  // The size comes first because every offset below depends on it: 64,000 pixels, 768 palette
  // bytes, 17 * 19 = 323 ball bytes and 17 * 24 = 408 mirror bytes make 65,499.
  Require(b.size() == kSceneBlockSize, "the SceneBlock is 65,499 bytes");
  auto pixel = [&](int x, int y) { return b[size_t(y) * kSceneWidth + x]; };
  for (int y = 0; y < kHorizonRow; ++y)
    for (int x = 0; x < kSceneWidth; ++x) {
      uint8_t v = pixel(x, y);
      // The background colours run from 160 to 254 and so cannot be mistaken for logo colours,
      // which the mirror test below needs to tell the two apart.
      Require(v == kBarBackground + y || (v >= 2 && v <= 61),
              "logo rows 0..94 hold the logo (colours 2..61) over background colour 160 + row");
    }
  for (int x = 0; x < kSceneWidth; ++x) Require(pixel(x, kHorizonRow) == kWaterColour, "row 95 is colour 64");
  for (int y = kHorizonRow + 1; y <= kWaterLastRow; ++y) {
    // Row 96 has colour 65 and row 142 colour 111, so the water stays below the ball's colours,
    // which start at 112.
    uint8_t water = uint8_t(kWaterColour + (y - kHorizonRow));
    for (int x = 0; x < kSceneWidth; ++x) {
      uint8_t expect = water;
      if (y <= kMirrorLastRow) {
        // Each water row steps two logo rows up, which halves the mirror image's height. Row 96
        // reads row 94, and row 126 reads 94 - 2 * 30 = 34. A pixel there with row 34's own
        // background, 194, becomes water colour 95; any other value is logo and is repeated as it
        // is.
        uint8_t above = pixel(x, kHorizonRow - 1 - 2 * (y - kHorizonRow - 1));
        if (above != kBarBackground + kHorizonRow - 1 - 2 * (y - kHorizonRow - 1)) expect = above;
      }
      Require(pixel(x, y) == expect,
              "water row 96 + k repeats row 94 - 2k with the water colour 64 + (row - 95) as background, "
              "rows 127..142 are plain bands");
    }
  }
  for (int y = kWaterLastRow + 1; y < kSceneHeight; ++y)
    for (int x = 0; x < kSceneWidth; ++x) Require(pixel(x, y) == 0, "rows 143..199 are black");
  for (int i = 160 * 3; i < 768; ++i) Require(b[kScenePaletteOffset + i] == 0, "ScenePalette colours 160..255 are black");
  for (int i = 0; i < 768; ++i) Require(b[kScenePaletteOffset + i] <= 63, "ScenePalette values are 0..63");

  bool ball_ink = false;
  for (int r = 0; r < kBallRows; ++r)
    for (int c = 0; c < kBallColumns; ++c) {
      uint8_t v = b[kBallSpriteOffset + r * kBallColumns + c];
      Require(v == 0 || (v >= 112 && v <= 127), "the BallSprite uses colours 112..127");
      if (c == 0 || c == kBallColumns - 1) Require(v == 0, "BallSprite columns 0 and 18 are transparent");
      // Colour 0 is allowed at every ball pixel, so without this flag an entirely empty sprite
      // would pass.
      ball_ink |= v != 0;
    }
  Require(ball_ink, "the BallSprite has pixels");
  for (int j = 0; j < kMirrorRows; ++j) {
    // The 23 pixels of a row begin at byte 1 of its 24 bytes.
    const uint8_t* row = &b[kMirrorSpriteOffset + j * kMirrorRowBytes + 1];
    for (int c = 0; c < kMirrorRowBytes - 1; ++c) {
      uint8_t v = row[c];
      if (j >= 2 && j <= 9) {
        // Sprite column 2 shows ball column 0, and columns outside the ball count as 0. Sprite row
        // 2 takes ball row 15 and row 9 takes ball row 1, every second row from the bottom up.
        int ball_col = c - 2;
        uint8_t ball = ball_col >= 0 && ball_col < kBallColumns
                           ? b[kBallSpriteOffset + (15 - 2 * (j - 2)) * kBallColumns + ball_col]
                           : 0;
        Require(v == ball, "MirrorSprite row 2 + m repeats ball row 15 - 2m two columns further right");
        // This follows from the shift by two and the ball's transparent edge columns: pixel 2 is
        // ball column 0 and pixel 20 is ball column 18. Changing either rule changes this margin.
        if (c < 3 || c >= kMirrorRowBytes - 1 - 3) Require(v == 0, "mirror rows have 3 transparent pixels at each end");
      } else if (j <= 11) {
        Require(v == 0, "MirrorSprite rows 0, 1, 10 and 11 are transparent");
      }
    }
  }
}

void CheckFont(const WaterContent& c) {
  Require(c.window_font.size() == size_t(kFontStrips) * kStripBytes, "the WindowFont is 324 strips of 188 bytes");
  for (size_t s = 0; s < kFontStrips; ++s)
    for (int i = 0; i < kStripBytes; ++i) {
      uint8_t v = c.window_font[s * kStripBytes + i];
      // With 0xFF confined to byte 187 of a strip, looking at that one byte is enough to find
      // where a glyph ends.
      Require(v == 0 || (v >= 32 && v <= 63) || (v == 0xFF && i == kStripBytes - 1),
              "font pixels are 0 or 32..63, the end mark only in a strip's last byte");
    }
  // The last glyph must be closed, or a search for its end mark would run past the font.
  Require(c.window_font.back() == 0xFF, "the font ends with a glyph's end mark");
  Require(c.glyph_start_table.size() == size_t(kGlyphStartEntries) * 2, "the GlyphStartTable has 32 entries");
  std::vector<int> widths = GlyphWidths(c.window_font);
  auto entry = [&](uint8_t code) {
    // Word 0 belongs to code 41h, so code 5Eh is entry 29, in bytes 58 and 59.
    size_t i = size_t(code - 0x41) * 2;
    return uint32_t(c.glyph_start_table[i] | c.glyph_start_table[i + 1] << 8);
  };
  // Each used code starts a glyph: an offset just after an end mark (or 0).
  std::vector<uint32_t> starts{0};
  // The mark in the last strip adds a start at 60,912, just past the font; the lookup below is
  // bounded by the widths and never reaches it.
  for (size_t s = 0; s < kFontStrips; ++s)
    if (c.window_font[s * kStripBytes + kStripBytes - 1] == 0xFF) starts.push_back(uint32_t((s + 1) * kStripBytes));
  // Finds the glyph by its exact offset, so an entry that points into the middle of a glyph is
  // refused. The return after the failing Require is never reached.
  auto width_of = [&](uint8_t code) {
    uint32_t at = entry(code);
    for (size_t g = 0; g < widths.size(); ++g)
      if (starts[g] == at) return widths[g];
    Require(false, "GlyphStartTable entry " + std::to_string(code) + " starts a glyph");
    return 0;
  };
  for (uint8_t code = 'A'; code <= 'Z'; ++code) {
    int w = width_of(code);
    Require(w >= 5 && w <= 18, "the letters are 5 to 18 strips wide");
  }
  Require(width_of(kBlankCode) == 5, "'[' is a blank glyph of 5 strips");
  Require(width_of(kSmallBlankCode) == 1, "'\\' is a blank glyph of 1 strip");
  Require(entry(kStartGlyphCode) == 323u * kStripBytes && width_of(kStartGlyphCode) == 1,
          "code 5Eh is the one-strip blank at strip 323 (offset 60,724)");
  // The last byte of each blank is its end mark and is left out: a 5-strip blank has 940 bytes, of
  // which the first 939 must be 0.
  for (uint8_t code : {kBlankCode, kSmallBlankCode, kStartGlyphCode})
    for (int i = 0; i < width_of(code) * kStripBytes - 1; ++i)
      Require(c.window_font[entry(code) + i] == 0, "the blank glyphs are background");
}

// Counts strips up to the end mark by reading the last byte of each one; for a 5-strip glyph these
// are offsets 187, 375, 563, 751 and 939. It has no bound of its own: the code must be one whose
// entry CheckFont has shown to start a glyph, in a font that ends with a mark.
int StripsOf(const WaterContent& c, uint8_t code) {
  size_t i = size_t(code - 0x41) * 2;
  uint32_t at = uint32_t(c.glyph_start_table[i] | c.glyph_start_table[i + 1] << 8);
  int strips = 1;
  while (c.window_font[at + size_t(strips) * kStripBytes - 1] != 0xFF) ++strips;
  return strips;
}

void CheckText(const WaterContent& c) {
  const std::vector<uint8_t>& t = c.window_text;
  Require(t.size() == kWindowTextBytes + 1 && t.back() == kTextEndCode, "the WindowText is 5,668 bytes and '@'");
  Require(t.front() == kBlankCode, "the text begins with '['");
  int resets = 0, pauses = 0, strips = 0, blanks = 0;
  // The loop stops before the closing '@', so the look at t[i + 1] stays inside the text.
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    uint8_t b = t[i];
    if (b == kResetCode) {
      ++resets;
      // The blanks are part of the line's width: 16 of 5 strips take 80, which leaves at most 320
      // of the 400 strips for the rest.
      Require(blanks >= kLineEndBlanks, "every line ends with 16 '['");
      Require(strips <= kLineMaxStrips, "a line is at most 400 strips (line " + std::to_string(resets) + " has " +
                                            std::to_string(strips) + ")");
      uint8_t next = t[i + 1];
      Require((next >= 0x41 && next <= 0x5C) || next == 0x5E || next == kPauseCode || next == kTextEndCode,
              "a reset is followed by a glyph, a pause or the end");
      strips = blanks = 0;
    } else if (b == kPauseCode) {
      ++pauses;
    } else {
      Require((b >= 0x41 && b <= 0x5C), "the text holds only letters, '[', '\\' and the control codes");
      strips += StripsOf(c, b);
      // Only an unbroken run of '[' counts; a letter or the small blank starts it again from 0.
      blanks = b == kBlankCode ? blanks + 1 : 0;
    }
  }
  // A line is measured only when its reset is met, so without this one the last line would go
  // unchecked.
  Require(t[t.size() - 2] == kResetCode, "the text ends with a reset and '@'");
  Require(resets == kWindowResetCodes, "157 reset codes (there are " + std::to_string(resets) + ")");
  Require(pauses == kWindowPauseCodes, "3 pause codes");
  // A call draws one strip or waits one pause frame; the first pass starts
  // with the 1-strip start blank, the later ones with the first byte.
  uint32_t calls = 1;
  // Starts at byte 1 because the start blank, already counted as one call, stands in for byte 0.
  // Resets cost no call and the three pauses cost 3 * 255 = 765, so the remaining glyphs must add
  // up to 43,805 - 1 - 765 = 43,039 strips.
  for (size_t i = 1; i + 1 < t.size(); ++i) {
    if (t[i] == kPauseCode) calls += 255;
    else if (t[i] != kResetCode) calls += uint32_t(StripsOf(c, t[i]));
  }
  Require(calls == kFirstPassCalls, "the first pass of the text takes 43,805 calls (it takes " +
                                        std::to_string(calls) + ")");
  // Swaps the start blank for the first byte's glyph: 43,805 - 1 + 5 = 43,809.
  Require(calls - 1 + uint32_t(StripsOf(c, t[0])) == kLaterPassCalls, "a later pass takes 43,809 calls");
}

void CheckBars(const std::vector<uint8_t>& f) {
  Require(f.size() == size_t(kBarFrames) * kBarFrameBytes, "ColourBarFrames is 154 frames of 399 bytes (61,446)");
  for (uint8_t v : f) Require(v <= 63, "bar colours are 6-bit");
  for (int frame = 0; frame < kBarFrames; ++frame) {
    const uint8_t* p = &f[size_t(frame) * kBarFrameBytes];
    bool lit = false;
    for (int i = 0; i < kBarLogoBytes; ++i) lit |= p[i] != 0;
    bool black = frame <= 2 || frame >= 151;
    // A black frame must have all 270 bytes at 0, while a bar frame needs just one that is not.
    Require(black ? !lit : lit, "colours 165..254 are black in frames 0..2 and 151..153 and hold bars in 3..150");
    bool blue = true;
    // The water part is 129 bytes, or 43 colours; the third byte of each is its blue, which must
    // be above 0.
    for (int i = kBarLogoBytes; i < kBarFrameBytes; i += 3) blue &= p[i + 2] > 0;
    Require(blue, "the water colours are shades of blue in every frame");
  }
}

void CheckVoices(const WaterContent& c) {
  for (int i = 0; i < kWaterVoices; ++i) {
    const WaterVoiceSpec& voice = kWaterVoiceSpecs[i];
    const std::vector<uint8_t>& b = c.voice_blocks[i];
    // The length field also counts the two bytes between itself and the samples, the time constant
    // and the 0 after it. For 1,000 samples it is 1,002, stored low byte first as EAh, 03h, 00h.
    uint32_t length = voice.samples + 2;
    Require(c.voice_samples[i].size() == voice.samples && b.size() == OnceVoiceSize(voice.samples),
            std::string(voice.name) + " has " + std::to_string(voice.samples) + " samples");
    Require(b[0] == 1 && uint32_t(b[1] | b[2] << 8 | b[3] << 16) == length && b[4] == voice.time_constant && b[5] == 0 &&
                b.back() == 0,
            std::string(voice.name) + " is one sound data block (length field " + std::to_string(length) +
                ", time constant " + std::to_string(voice.time_constant) + ") and the terminator");
  }
}

}  // namespace

void CheckWaterContent(const WaterContent& c) {
  // CheckFont has to run before CheckText, which measures glyphs through the table and end marks
  // that CheckFont proves. The other checks do not depend on each other.
  CheckScene(c.scene_block);
  CheckFont(c);
  CheckText(c);
  CheckBars(c.colour_bar_frames);
  CheckVoices(c);
}

}  // namespace content
