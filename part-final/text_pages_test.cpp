// The text pages: the cycle of a page (typing, fade-in, hold, fade-out) and
// the DAC values of each frame, Esc and A at each stage, the order of the
// pages and where the glyphs land.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "kit/keyboard.h"
#include "part-final/final_part.h"
#include "part-final/final_test_support.h"
#include "pc/rt/dos.h"

namespace final_part {
namespace {

using Colours = std::vector<uint8_t>;  // DAC 168-189

// Full text colours of the fixture: 0 to 63, some below the fade levels.
uint8_t FullColour(int i) { return uint8_t((i * 3) % 64); }

Colours Level(int level) {
  Colours c;
  for (int i = 0; i < TextColourBytes; ++i) c.push_back(uint8_t(std::min(int(FullColour(i)), level)));
  return c;
}

// Glyph g's pixel (c, r): a text colour, glyph 40 blank.
uint8_t GlyphPixel(int g, int c, int r) {
  return g == BlankGlyph ? 0 : uint8_t(TextColourFirst + (g + c + 2 * r) % 22);
}

// Pages: even numbers three lines, odd two; glyphs numbered by place.
void SetUpPages() {
  std::vector<uint8_t> pages;
  for (int p = 0; p < TextPageCount; ++p) {
    pages.push_back(p % 2 == 0 ? 1 : 0);
    for (int j = 0; j < PageGlyphEntries; ++j) pages.push_back(uint8_t((p + j) % TextGlyphCount));
  }
  dos::WriteFar(TextPages.ptr(), pages.data(), uint32_t(pages.size()));
  std::vector<uint8_t> font;
  for (int g = 0; g < TextGlyphCount; ++g)
    for (int s = 0; s < 4; ++s)
      for (int r = 0; r < 12; ++r)
        for (int c = s; c < 14; c += 4) font.push_back(GlyphPixel(g, c, r));
  dos::WriteFar(TextFont.ptr(), font.data(), uint32_t(font.size()));
  for (int i = 0; i < TextColourBytes; ++i) FinalPalette[TextPaletteOffset + i] = FullColour(i);
}

Colours TextDac(pc::Machine& m) {
  const auto& dac = m.vga().Dac();
  return Colours(dac.begin() + 3 * TextColourFirst, dac.begin() + 3 * TextColourFirst + TextColourBytes);
}

struct Key {
  int frame;     // after StepPages of this frame (1-based), as the main loop reads keys
  uint8_t code;
};

// StepPages for `frames` frames, with the main loop's key actions; the text
// colours after each frame and the frames at which a page started.
struct PagesRun {
  std::vector<Colours> dac;
  std::vector<int> starts;
};

PagesRun RunPages(int frames, std::vector<Key> keys = {}) {
  PagesRun out;
  finaltest::Run run = finaltest::RunOnMachine([&](pc::Machine& m) {
    finaltest::SetUpCaller();
    InitFinalPart();
    SetUpPages();
    for (int f = 1; f <= frames; ++f) {
      uint8_t page = NextPage;
      StepPages();
      if (NextPage != page) out.starts.push_back(f);
      for (const Key& k : keys) {
        if (k.frame != f) continue;
        if (k.code == EscPressCode) {
          FinalFadeLevel = 64;
          FadeOutCount = 64;
        } else if (k.code == APressCode) {
          FadeInCount = 64;
          FinalFadeLevel = 0;
        }
      }
      out.dac.push_back(TextDac(m));
    }
    dos::Halt(0);
  }, {}, false);
  EXPECT_EQ(run.code, 0);
  return out;
}

// The text colours a keyless three-line page sends, frame by frame from its
// start; `before` is what the DAC holds while it is typed.
std::vector<Colours> QuietCycle(int typing_frames, const Colours& before) {
  std::vector<Colours> c;
  for (int f = 0; f < 1 + typing_frames; ++f) c.push_back(before);
  c.push_back(Level(0));                                 // fade-in step 1
  for (int k = 2; k <= 63; ++k) c.push_back(Level(k - 2));  // ... up to 61
  for (int f = 0; f < 500; ++f) c.push_back(Level(61));     // hold
  c.push_back(Level(62));                                // fade-out step 1
  for (int k = 2; k <= 64; ++k) c.push_back(Level(66 - k)); // full twice, down to 2
  return c;
}

TEST(TextPages, CyclesOf642And638FramesWithTheirDacValues) {
  PagesRun run = RunPages(642 + 638 + 642 + 5);
  EXPECT_EQ(run.starts, (std::vector<int>{1, 643, 1281, 1923}));
  // The first page is typed while the DAC still holds the caller's colours.
  std::vector<Colours> three = QuietCycle(14, run.dac[0]);
  ASSERT_EQ(three.size(), 642u);
  for (size_t f = 0; f < three.size(); ++f) ASSERT_EQ(run.dac[f], three[f]) << "frame " << f + 1;
  // The next page is typed at min(full, 2) and goes through the same cycle.
  std::vector<Colours> two = QuietCycle(10, Level(2));
  ASSERT_EQ(two.size(), 638u);
  for (size_t f = 0; f < two.size(); ++f) ASSERT_EQ(run.dac[642 + f], two[f]) << "frame " << 643 + f;
}

TEST(TextPages, EscDuringTheHoldChangesNothing) {
  PagesRun quiet = RunPages(1300);
  PagesRun esc = RunPages(1300, {{300, EscPressCode}, {301, EscPressCode}});
  EXPECT_EQ(esc.dac, quiet.dac);
  EXPECT_EQ(esc.starts, quiet.starts);
}

TEST(TextPages, EscDuringTheFadeInLiftsToFullInTheSecondFrameAfter) {
  // Fade-in steps are frames 16 to 78 of the first page.
  PagesRun run = RunPages(700, {{40, EscPressCode}});
  // Frame 40 is fade-in step 25; frame 41 sends what it computed.
  EXPECT_EQ(run.dac[40], Level(24));
  EXPECT_EQ(run.dac[41], Level(64));      // frame 42: full
  for (int f = 42; f < 78 + 500; ++f) ASSERT_EQ(run.dac[f], Level(64)) << f + 1;
  EXPECT_EQ(run.starts, (std::vector<int>{1, 643}));
}

TEST(TextPages, EscDuringTheFadeOutRestartsItFromFull) {
  // The fade-out runs from frame 579; Esc after its tenth step.
  PagesRun run = RunPages(800, {{588, EscPressCode}});
  EXPECT_EQ(run.dac[589], Level(64));
  for (int k = 2; k <= 64; ++k) ASSERT_EQ(run.dac[588 + k - 1], Level(66 - k)) << k;
  EXPECT_EQ(run.starts, (std::vector<int>{1, 643 + 10}));
}

TEST(TextPages, EscWhileTypingLightsTheHalfPageThenTypingResumes) {
  // The second page is typed from frame 644; Esc after its third frame.
  PagesRun run = RunPages(1400, {{646, EscPressCode}});
  EXPECT_EQ(run.dac[646], Level(1));  // the working values the first page left
  EXPECT_EQ(run.dac[647], Level(64));  // full
  for (int k = 3; k <= 64; ++k) ASSERT_EQ(run.dac[646 + k - 1], Level(66 - k)) << k;
  // Then the typing's remaining 7 frames and the usual fade-in.
  for (int f = 646 + 64; f < 646 + 64 + 7; ++f) ASSERT_EQ(run.dac[f], Level(2)) << f + 1;
  EXPECT_EQ(run.dac[646 + 64 + 7], Level(0));
  EXPECT_EQ(run.starts, (std::vector<int>{1, 643, 643 + 638 + 64}));
}

TEST(TextPages, AAtTheHoldAddsAFadeInFromFullAndASecondHold) {
  PagesRun run = RunPages(1400, {{300, APressCode}});
  // The hold runs to its end (frame 578), then 64 fade-in steps at full
  // colours (the first sends what the first fade-in left), a second hold
  // and the fade-out, which starts at full colours.
  EXPECT_EQ(run.dac[578], Level(62));
  for (int f = 579; f < 578 + 64 + 500 + 3; ++f) ASSERT_EQ(run.dac[f], Level(64)) << f + 1;
  EXPECT_EQ(run.dac[578 + 64 + 500 + 3], Level(62));
  EXPECT_EQ(run.starts, (std::vector<int>{1, 643 + 64 + 500}));
}

TEST(TextPages, ADuringTheFadeOutDarkensWithinTwoFramesAndFadesInAgain) {
  PagesRun run = RunPages(800, {{600, APressCode}});
  EXPECT_EQ(run.dac[601], Level(0));
  // Step k of the 64 (frame 600 + k) sends level k - 2; the hold keeps 62.
  for (int k = 2; k <= 64; ++k) ASSERT_EQ(run.dac[600 + k - 1], Level(k - 2)) << k;
  for (int f = 600 + 64; f < 600 + 64 + 100; ++f) ASSERT_EQ(run.dac[f], Level(62)) << f + 1;
}

TEST(TextPages, TypedGlyphsLandInTheirCellsAndPage51IsFollowedBy0) {
  finaltest::Run run = finaltest::RunOnMachine([&](pc::Machine& m) {
    finaltest::SetUpCaller();
    InitFinalPart();
    SetUpPages();
    for (uint8_t page : {uint8_t(0), uint8_t(1)}) {
      // A glyph number beyond the font is typed as the blank glyph.
      dos::pokeb(TextPages.at(uint16_t(page * TextPageBytes + 1 + 3)), 200);
      NextPage = page;
      HoldCount = FadeInCount = FadeOutCount = 0;
      StepPages();
      int frames = 0;
      while (TypingTwoLines || TypingThreeLines) {
        StepPages();
        ++frames;
      }
      bool three = page == 0;
      EXPECT_EQ(frames, three ? 14 : 10);
      const int rows[2][3] = {{12, 25, -1}, {5, 18, 31}};
      for (int line = 0; line < (three ? 3 : 2); ++line)
        for (int j = 0; j < 23; ++j) {
          int index = 23 * line + j;
          int g = index == 3 ? BlankGlyph : (page + index) % TextGlyphCount;
          for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 14; ++c) {
              int x = 14 * j + c, y = rows[three][line] + r;
              ASSERT_EQ(m.vga().Plane(x % 4, uint16_t(180 * y + x / 4)), GlyphPixel(g, c, r))
                  << "page " << int(page) << " glyph " << index;
            }
        }
    }
    NextPage = 51;
    HoldCount = FadeInCount = FadeOutCount = 0;
    StartPage();
    EXPECT_EQ(NextPage, 0);
    dos::Halt(0);
  });
  EXPECT_EQ(run.code, 0);
}

}  // namespace
}  // namespace final_part
