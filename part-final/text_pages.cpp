// The text pages above the letters: each page is typed while its colours
// are dark, faded in, held and faded out, then the next follows. One step
// a frame; Esc and A (read by the main loop) start a fade-out or fade-in.
#include <algorithm>

#include "kit/ports.h"
#include "kit/vga_registers.h"
#include "part-final/final_part.h"
#include "pc/rt/dos.h"

namespace final_part {

uint8_t NextPage = 0;
uint8_t PageGlyphs[PageGlyphEntries];
uint8_t GlyphIndex = 0;
uint16_t TypeX = 0;
uint8_t TypeRow = 0;
bool TypingTwoLines = false;
bool TypingThreeLines = false;
uint8_t FadeInCount = 0;
uint8_t FadeOutCount = 0;
uint16_t HoldCount = 0;
FarPtr GlyphTable[TextGlyphCount];

namespace {

constexpr uint8_t AllPlanes = 0xFF;
constexpr uint16_t ShownRowBytes = 80;
constexpr uint8_t ThreeLineFlag = 1;
constexpr uint8_t ThreeLineFirstRow = 5;
constexpr uint8_t TwoLineFirstRow = 12;
constexpr uint8_t GlyphsPerCall = 5;
constexpr uint16_t GlyphWidth = 14;
constexpr uint16_t LineEndX = 322;  // 23 glyphs
constexpr uint8_t LineStep = 13;
constexpr uint16_t GlyphRows = 12;
constexpr uint8_t FadeInSteps = 63;
constexpr uint8_t FullFadeLevel = 64;
constexpr uint8_t FadeOutSteps = 64;
// Columns of the four plane strips of a glyph.
constexpr uint8_t GlyphStripWidths[4] = {4, 4, 3, 3};

// The rows around and between the glyph lines of both kinds of page.
struct RowRun {
  uint8_t first, last;
};
constexpr RowRun RowsToClear[] = {{5, 11}, {17, 17}, {30, 30}, {24, 24}, {37, 42}};

void ClearRow(uint8_t row) {
  dos::FillFar(dos::MK_FP(VideoSegment, uint16_t(row * RowBytes)), 0, ShownRowBytes);
}

// Up to five glyphs of a page of `glyph_count` glyphs; the page's end sets
// up its fade-in.
void TypePage(uint8_t glyph_count, bool& typing) {
  uint8_t n = 0;
  do {
    uint8_t glyph = PageGlyphs[GlyphIndex];
    // A number beyond the font draws the blank glyph.
    if (glyph >= TextGlyphCount) glyph = BlankGlyph;
    DrawGlyph(TypeX, TypeRow, GlyphTable[glyph]);
    TypeX = uint16_t(TypeX + GlyphWidth);
    if (TypeX == LineEndX) {
      TypeX = 0;
      TypeRow = uint8_t(TypeRow + LineStep);
    }
    ++n;
    ++GlyphIndex;
  } while (n != GlyphsPerCall && GlyphIndex != glyph_count);
  if (n < GlyphsPerCall) {
    typing = false;
    FadeInCount = FadeInSteps;
    FinalFadeLevel = 0;
    std::fill_n(WorkPalette, TextColourBytes, 0);
  }
}

// The working values to the text colours, then the next ones at the
// current level.
void SendTextColours() {
  dos::outportb(DacWriteIndexPort, TextColourFirst);
  for (uint16_t i = 0; i < TextColourBytes; ++i) dos::outportb(DacDataPort, WorkPalette[i]);
  for (uint16_t i = 0; i < TextColourBytes; ++i)
    WorkPalette[i] = std::min(FinalPalette[TextPaletteOffset + i], FinalFadeLevel);
}

}  // namespace

void StepPages() {
  if (HoldCount != 0) {
    HoldPageStep();
  } else if (FadeInCount != 0) {
    FadeInTextStep();
  } else if (FadeOutCount != 0) {
    FadeOutTextStep();
  } else if (TypingTwoLines) {
    TypeTwoLinePage();
  } else if (TypingThreeLines) {
    TypeThreeLinePage();
  } else {
    StartPage();
  }
}

void StartPage() {
  FarPtr page = TextPages.at(uint16_t(NextPage * TextPageBytes));
  TypeRow = ThreeLineFirstRow;
  if (dos::peekb(page) != ThreeLineFlag) {
    TypingTwoLines = true;
    TypeRow = TwoLineFirstRow;
  } else {
    TypingThreeLines = true;
  }
  GlyphIndex = 0;
  TypeX = 0;
  dos::ReadFar(page + 1, PageGlyphs, PageGlyphEntries);
  WriteSequencer(MapMaskIndex, AllPlanes);
  for (const RowRun& run : RowsToClear)
    for (uint8_t row = run.first; row <= run.last; ++row) ClearRow(row);
  NextPage = NextPage + 1 == TextPageCount ? 0 : uint8_t(NextPage + 1);
}

void TypeTwoLinePage() { TypePage(TwoLineGlyphs, TypingTwoLines); }

void TypeThreeLinePage() { TypePage(ThreeLineGlyphs, TypingThreeLines); }

void FadeInTextStep() {
  SendTextColours();
  ++FinalFadeLevel;
  --FadeInCount;
  if (FadeInCount == 0) HoldCount = PageHoldFrames;
}

void FadeOutTextStep() {
  SendTextColours();
  --FinalFadeLevel;
  --FadeOutCount;
}

void HoldPageStep() {
  --HoldCount;
  if (HoldCount == 0) {
    FinalFadeLevel = FullFadeLevel;
    FadeOutCount = FadeOutSteps;
  }
}

void DrawGlyph(uint16_t x, uint16_t y, FarPtr glyph) {
  uint8_t pixels[TextGlyphBytes];
  dos::ReadFar(glyph, pixels, TextGlyphBytes);
  CopyPlaneStrips(pixels, GlyphStripWidths, GlyphRows, x, uint16_t(RowBytes * y));
}

}  // namespace final_part
