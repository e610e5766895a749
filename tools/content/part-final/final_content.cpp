/*
 * Builds the final part's data from text descriptions and fonts, and checks the finished bytes
 * against the layout the part expects. MakeFinalContent fills one FinalContent, keeping readable
 * forms such as images, lines and samples beside the packed bytes made from them.
 * CheckFinalContent then works mainly on the packed bytes, through one helper for each kind of
 * data. The helpers test sizes before they index, and the first fact that fails ends the run with
 * an exception.
 */
#include "tools/content/part-final/final_content.h"

#include <stdexcept>

#include "tools/content/glyph/font_face.h"
#include "tools/content/logo-prep/wide_logo_palette.h"
#include "tools/content/part-final/letter_animation.h"
#include "tools/content/part-final/scroll_text.h"
#include "tools/content/part-final/text_font.h"
#include "tools/content/part-final/text_pages.h"
#include "tools/content/picture/palette_design.h"
#include "tools/content/voice/voc_writer.h"

namespace content {
namespace {

void Require(bool fact, const std::string& what) {
  if (!fact) throw std::runtime_error("final part content: " + what);
}

// The ramp's name in the palette file is the link between the colours and the pixels drawn with
// them: renaming a ramp there means changing the name asked for here.
ColourRange RangeOf(const PaletteDesign& design, const std::string& name) { return design.Find(name).range; }

// Pixel (x, y) of a frame stored as plane strips of the given width.
uint8_t StripPixel(const uint8_t* frame, int width, int height, int x, int y) {
  // The strips lie one after another, and strip s holds the columns x with x mod 4 = s. For a
  // 26x24 frame they are 7, 7, 6 and 6 columns wide, so pixel (6, 2) is in strip 2, which starts
  // at 168 + 168 = 336, and its byte is 336 + 2 * 6 + 1 = 349.
  size_t at = 0;
  int s = x % 4;
  for (int k = 0; k < s; ++k) at += static_cast<size_t>((width - k + 3) / 4) * height;
  // Rounds up, because the first strips have one column more when the width is not a multiple of
  // 4.
  int columns = (width - s + 3) / 4;
  return frame[at + static_cast<size_t>(y) * columns + x / 4];
}

// Reads the three length bytes, lowest first, that follow the type byte at `at`. A length of
// 36,121 is stored as 0x19, 0x8D, 0x00.
uint32_t Length24(const std::vector<uint8_t>& b, size_t at) {
  return b[at + 1] | (b[at + 2] << 8) | (b[at + 3] << 16);
}

void CheckPalette(const DacPalette& p) {
  for (uint8_t v : p) Require(v <= 63, "the palette holds 6-bit values");
  for (int i = 0; i < 3; ++i) Require(p[i] == 0, "colour 0 is black");
  for (int c = kUnusedFirstColour; c < kUnusedFirstColour + kUnusedColours; ++c) {
    for (int i = 0; i < 3; ++i) Require(p[3 * c + i] == 0, "colours 190 and 191 are black");
  }
  // Finds the brightest single component in a range of colours, not a sum, so one strong red,
  // green or blue value of 48 out of 63 is enough.
  auto lit = [&](int first, int count) {
    int most = 0;
    for (int c = first; c < first + count; ++c) {
      for (int i = 0; i < 3; ++i) most = std::max<int>(most, p[3 * c + i]);
    }
    return most;
  };
  Require(lit(kLogoFirstColour, kLogoColours) >= 48, "the logo's colours reach bright values");
  Require(lit(kTextFirstColour, kTextColours) >= 48, "the text colours reach bright values");
  Require(lit(kLetterFirstColour, kLetterColours) >= 48, "the letters' colours reach bright values");
}

void CheckLetters(const std::vector<uint8_t>& animations, const std::vector<uint8_t>& blank_box) {
  Require(animations.size() == static_cast<size_t>(kLetterAnimationCount) * kLetterAnimationBytes,
          "the letter animations are 25 x 8,736 bytes");
  Require(blank_box.size() == static_cast<size_t>(kLetterAnimationBytes), "the blank box is 8,736 bytes");
  for (uint8_t v : blank_box) Require(v == 0, "the blank box is all colour 0");
  for (int a = 0; a < kLetterAnimationCount; ++a) {
    for (int f = 0; f < kLetterFrames; ++f) {
      // Animations are stored letter by letter and, within a letter, frame by frame: 14 frames of
      // 26 * 24 = 624 bytes make the 8,736 bytes of one letter.
      const uint8_t* frame = animations.data() + a * kLetterAnimationBytes + f * kLetterFrameBytes;
      int ink = 0;
      for (int y = 0; y < kLetterHeight; ++y) {
        for (int x = 0; x < kLetterWidth; ++x) {
          uint8_t v = StripPixel(frame, kLetterWidth, kLetterHeight, x, y);
          // A byte cannot exceed 255, so the lower bound alone confines lit pixels to the letters'
          // colours.
          Require(v == 0 || v >= kLetterFirstColour, "letter pixels are 0 or 192-255");
          ink += v != 0;
        }
        for (int x : kLetterBlankColumns) {
          Require(StripPixel(frame, kLetterWidth, kLetterHeight, x, y) == 0,
                  "columns 0, 24 and 25 of every letter frame are 0");
        }
      }
      Require(ink > 0, std::string("frame ") + std::to_string(f) + " of '" +
                           static_cast<char>(kFirstAnimatedLetter + a) + "' shows the letter");
    }
    // Half a turn shows the upright letter upside down.
    const uint8_t* upright = animations.data() + a * kLetterAnimationBytes;
    // A full turn takes 14 frames, so frame 7 is half a turn from frame 0.
    const uint8_t* upside_down = upright + kUpsideDownFrame * kLetterFrameBytes;
    int same = 0, either = 0;
    for (int y = 0; y < kLetterHeight; ++y) {
      for (int x = 0; x < kLetterWidth; ++x) {
        bool up = StripPixel(upright, kLetterWidth, kLetterHeight, x, y) != 0;
        // Only the row is mirrored, since the letter turns about a horizontal axis and its columns
        // stay in place. Shading may differ between the two frames, so lit pixels are compared and
        // not colours.
        bool down = StripPixel(upside_down, kLetterWidth, kLetterHeight, x, kLetterHeight - 1 - y) != 0;
        same += up && down;
        either += up || down;
      }
    }
    // Asks for nine tenths overlap in whole numbers: with 200 pixels lit in either frame, at least
    // 180 must be lit in both. The ink check above has already ruled out two empty frames.
    Require(same * 10 >= either * 9, std::string("frame 7 of '") + static_cast<char>(kFirstAnimatedLetter + a) +
                                         "' is frame 0 upside down");
  }
}

void CheckFont(const std::vector<uint8_t>& font) {
  Require(font.size() == static_cast<size_t>(kGlyphCount) * kGlyphBytes, "the font is 41 x 168 bytes");
  for (int g = 0; g < kGlyphCount; ++g) {
    int ink = 0;
    for (int i = 0; i < kGlyphBytes; ++i) {
      uint8_t v = font[g * kGlyphBytes + i];
      Require(v == 0 || (v >= kTextFirstColour && v < kTextFirstColour + kTextColours),
              "glyph pixels are 0 or 168-189");
      ink += v != 0;
    }
    // Works both ways: glyph 40 must have no ink, and every other glyph must have some.
    Require((g == kBlankGlyph) == (ink == 0), "glyph 40 alone is blank");
  }
}

void CheckPages(const std::vector<uint8_t>& pages) {
  Require(pages.size() == static_cast<size_t>(kPageCount) * kPageBytes, "the text pages are 52 x 70 bytes");
  int three = 0;
  for (int p = 0; p < kPageCount; ++p) {
    const uint8_t* page = pages.data() + p * kPageBytes;
    three += page[0] == kThreeLineFlag;
    // Starts at 1 because byte 0 is the line flag; the 69 bytes after it are three lines of 23
    // glyph numbers.
    for (int i = 1; i < kPageBytes; ++i) Require(page[i] < kGlyphCount, "glyph numbers are 0-40");
  }
  Require(pages[0] == kThreeLineFlag, "the first page has three lines");
  Require(three == kThreeLinePages && kPageCount - three == kTwoLinePages,
          "32 pages have three lines and 20 two (" + std::to_string(three) + " have three)");
}

void CheckScrollText(const std::vector<uint8_t>& text) {
  Require(text.size() == static_cast<size_t>(kScrollTextCharacters) + 1,
          "the scroll text holds 7,261 characters and its end mark");
  // The size check above guarantees that the first and last bytes exist.
  Require(text[0] == ' ', "index 0 of the scroll text is a blank");
  Require(text.back() == kScrollEndMark, "the scroll text ends with its end mark");
  // Stops one short of the end, since the end mark is not a character the scroller shows.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    Require(IsScrollCharacter(static_cast<char>(text[i])), "the scroll text holds only the scroller's characters");
  }
  // Walks the text without its end mark to find how far its characters drive the turn period and
  // the phase step. Both must end where they began, or a second pass over the text would start
  // from a different state.
  ScrollPass pass = WalkScrollText(std::string(text.begin(), text.end() - 1));
  Require(pass.min_turn_period >= kScrollFastestTurnPeriod && pass.max_turn_period <= kScrollSlowestTurnPeriod,
          "the text keeps the turn period between 3 and 5");
  Require(pass.end_turn_period == kScrollStartTurnPeriod, "a pass of the text ends at the turn period it began with");
  Require(pass.min_phase_step >= 0 && pass.max_phase_step <= kScrollPhaseStepLimit,
          "the text keeps the phase step between 0 and 1,872");
  Require(pass.end_phase_step == 0, "a pass of the text ends at phase step 0");
}

void CheckBlocks(const std::array<std::vector<uint8_t>, kMusicBlockCount>& blocks, const MusicBlocks& music) {
  for (int b = 0; b < kMusicBlockCount; ++b) {
    const std::vector<uint8_t>& v = blocks[b];
    const uint32_t n = kMusicBlockSamples[b];
    const std::string name = "FinalBlock" + std::to_string(b + 1);
    Require(music[b].size() == n, name + " has its exact number of samples");
    // The block adds 7 bytes to its samples: type, three length bytes, time constant, packing and
    // the terminator. Block 5 with 6,771 samples therefore takes 6,778 bytes.
    Require(v.size() == OnceVoiceSize(n), name + " is one sound block and the terminator");
    // The stored length also counts the time constant and packing bytes, hence n + 2.
    Require(v[0] == 1 && Length24(v, 0) == n + 2 && v[4] == kMusicTimeConstant && v[5] == 0,
            name + " is sound data at time constant 156, unpacked");
    Require(v.back() == 0, name + " ends with the terminator");
    int peak = 0;
    // Samples are unsigned with silence at 128. A peak below 127 keeps them within 2 to 254, clear
    // of both ends of the byte.
    for (uint8_t s : music[b]) peak = std::max(peak, std::abs(s - 128));
    Require(peak < 127, name + " does not clip");
    Require(peak >= 40, name + " is not near silence");
  }
}

}  // namespace

FinalContent MakeFinalContent(const std::string& data_dir, const std::string& font_dir) {
  FinalContent c;
  PaletteDesign design = ReadPaletteDesign(data_dir + "/final_palette.txt");
  // The copy below overwrites colours 0-167, so a ramp of the part that began there would lose its
  // colours without notice.
  for (const Ramp& r : design.ramps) {
    Require(r.range.first >= kLogoColours, "the part's own ramps leave colours 0-167 to the logo");
  }
  c.palette = design.dac;
  const DacPalette logo = WideLogoPalette().dac;
  // Three bytes a colour make 504 bytes. This must follow the assignment of the part's own
  // palette, which sets all the colours.
  std::copy(logo.begin(), logo.begin() + 3 * kLogoColours, c.palette.begin());

  LetterStyle letters = ParseLetterStyle(ReadDescription(data_dir + "/letters.txt"), RangeOf(design, "letter_face"),
                                         RangeOf(design, "letter_side"));
  FontFace letter_font(font_dir + "/" + letters.font);
  // The order fixes where each letter is found: the animation of letter l begins at (l - 'A') *
  // 8,736, and CheckLetters names letters by the same rule.
  for (char l = kFirstAnimatedLetter; l <= kLastAnimatedLetter; ++l) {
    c.letter_frames.push_back(TurnLetter(letter_font, l, letters));
    std::vector<uint8_t> bytes = LetterAnimationBytes(c.letter_frames.back());
    c.letter_animations.insert(c.letter_animations.end(), bytes.begin(), bytes.end());
  }
  c.blank_box.assign(kLetterAnimationBytes, 0);

  TextFontStyle font = ParseTextFontStyle(ReadDescription(data_dir + "/text_font.txt"), RangeOf(design, "text"));
  FontFace text_face(font_dir + "/" + font.font);
  c.glyphs = MakeTextGlyphs(text_face, font);
  c.text_font = TextFontBytes(c.glyphs);

  std::vector<TextPage> pages = ReadTextPages(data_dir + "/text_pages.txt");
  // The lines are kept as written so that they can be compared with the packed pages.
  for (const TextPage& p : pages) c.page_lines.push_back(p.lines);
  c.text_pages = TextPageBytes(pages);

  c.scroll_characters = ReadScrollText(data_dir + "/scroll_text.txt");
  c.scroll_text = ScrollTextBytes(c.scroll_characters);

  c.music = ReadFinalMusic(data_dir + "/final_music.song");
  // Wraps the samples as one sound block and a terminator; the bare samples stay in c.music for
  // the level checks.
  for (int b = 0; b < kMusicBlockCount; ++b) c.blocks[b] = OnceVoice(kMusicTimeConstant, c.music[b]);
  return c;
}

void CheckFinalContent(const FinalContent& c) {
  CheckPalette(c.palette);
  CheckLetters(c.letter_animations, c.blank_box);
  CheckFont(c.text_font);
  CheckPages(c.text_pages);
  CheckScrollText(c.scroll_text);
  CheckBlocks(c.blocks, c.music);
}

}  // namespace content
