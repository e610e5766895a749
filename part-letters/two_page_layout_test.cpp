// The two-page layout on the machine: the registers it sets and gives back,
// what a letter box shows near either edge, and a page after hundreds of
// frames of the scroller against a clean redraw.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "kit/mailbox.h"
#include "kit/test_program.h"
#include "part-letters/letters.h"
#include "pc/core/machine.h"
#include "pc/rt/dos.h"

namespace letters {
namespace {

// Runs `body` in BIOS mode 13h.
void InMode13(pc::Machine& m, const std::function<void()>& body) {
  RunProgram(m, [&] {
    pc::Regs r;
    r.ax = 0x0013;
    dos::intr(0x10, r);
    body();
  });
}

void SetUpPages() {
  BuildLetterWave();
  PageOffset = PageOffset0;
  PauseFrames = 0;
  TextIndex = 0;
  EnterTwoPageLayout();
  LoadPicturePages();
  ResetLetterSlots();
}

// Pixel (x, r) of the 344-pixel rows as video memory holds it.
uint8_t VideoPixel(pc::Machine& m, int x, int row) {
  return m.vga().Plane(x % 4, uint16_t(RowBytes * row + x / 4));
}

std::vector<uint8_t> Page(pc::Machine& m, uint16_t page_offset) {
  std::vector<uint8_t> out;
  for (int p = 0; p < 4; ++p) {
    for (uint32_t i = 0; i < PlaneBytesPerPage; ++i) out.push_back(m.vga().Plane(p, uint16_t(page_offset + i)));
  }
  return out;
}

TEST(TwoPageLayout, EnterLoadAndLeave) {
  pc::Machine m(pc::MachineOptions{});
  InMode13(m, [&] {
    for (int p = 0; p < 4; ++p) m.vga().SetPlane(p, 0xFFFF, NormalRunMarker);
    SetUpPages();
    // The picture in both pages, black rows between them, the screen on them.
    for (int p = 0; p < 4; ++p) {
      for (uint32_t i = 0; i < PlaneBytesPerPage; i += 97) {
        uint8_t v = dos::peekb(PicturePlaneByte(uint8_t(p), uint16_t(i)));
        EXPECT_EQ(m.vga().Plane(p, uint16_t(i)), v);
        EXPECT_EQ(m.vga().Plane(p, uint16_t(PageOffset1 + i)), v);
        EXPECT_EQ(m.vga().Plane(p, uint16_t(PlaneBytesPerPage + i)), 0);
      }
    }
    EXPECT_EQ(m.vga().StartAddress(), BlackRow * RowBytes);
    FlipPage();
    EXPECT_EQ(PageOffset, PageOffset1);
    EXPECT_EQ(m.vga().StartAddress(), Page1Row * RowBytes);
    FlipPage();
    EXPECT_EQ(PageOffset, PageOffset0);
    EXPECT_EQ(m.vga().StartAddress(), 0);
    LeaveTwoPageLayout();
    for (int p = 0; p < 4; ++p) {
      for (uint32_t i = 0; i < 0xFFFF; i += 13) EXPECT_EQ(m.vga().Plane(p, uint16_t(i)), 0) << p << " " << i;
      EXPECT_EQ(m.vga().Plane(p, 0xFFFF), NormalRunMarker);
    }
  });
  EXPECT_EQ(m.vga().Sequencer(0x04), 0x0E);
  EXPECT_EQ(m.vga().Crtc(0x13), 0x28);
  EXPECT_EQ(m.vga().Crtc(0x14), 0x40);
  EXPECT_EQ(m.vga().Crtc(0x17), 0xA3);
}

TEST(DrawLetter, ColumnsShownNearTheEdges) {
  struct Case {
    int16_t x;
    int shown;  // box columns inside screen columns 0-319
  } cases[] = {{-16, 0}, {-1, 15}, {0, 16}, {304, 16}, {318, 2}};
  constexpr uint8_t Ink = 170;
  for (const Case& c : cases) {
    pc::Machine m(pc::MachineOptions{});
    InMode13(m, [&] {
      SetUpPages();
      // A glyph inked in all 16 columns, to see every column of the box.
      dos::FillFar(LetterFont.ptr(), Ink, GlyphBytes);
      DrawLetter(0, c.x, 60);
    });
    std::set<int> columns;
    int hidden_ink = 0;
    for (int row = 59; row < 60 + GlyphHeight; ++row) {
      for (int x = 0; x < RowPixels; ++x) {
        if (VideoPixel(m, x, row) != Ink) continue;
        if (x < ShownColumns) columns.insert(x);
        else ++hidden_ink;
      }
    }
    EXPECT_EQ(int(columns.size()), c.shown) << "x = " << c.x;
    EXPECT_EQ(int(columns.size()) * GlyphHeight + hidden_ink, GlyphWidth * GlyphHeight) << "x = " << c.x;
  }
}

TEST(Scroller, NoTrailsAfterManyFrames) {
  pc::Machine m(pc::MachineOptions{});
  InMode13(m, [&] {
    SetUpPages();
    ScrollStep();
    for (int frame = 0; frame < 1500; ++frame) {
      EraseSlotBands();
      ScrollStep();
      FlipPage();
      DrawSlotLetters();
    }
    // Only the shown columns count: a letter that slid past the left edge
    // leaves pixels in the hidden columns 320-343, which no screen shows.
    // What the next pass leaves on the page it shows once its first step,
    // the bands, is done: the page as the screen shows it.
    EraseSlotBands();
    std::vector<uint8_t> drawn = Page(m, PageOffset);
    // A clean redraw: the picture, then the letters where they are now.
    std::vector<uint8_t> plane(PlaneBytesPerPage);
    for (int p = 0; p < 4; ++p) {
      dos::ReadFar(PicturePlaneByte(uint8_t(p), 0), plane.data(), PlaneBytesPerPage);
      dos::outport(0x3C4, uint16_t((1 << p) << 8 | 0x02));
      dos::WriteFar(pc::FarPtr{0xA000, PageOffset}, plane.data(), PlaneBytesPerPage);
    }
    DrawSlotLetters();
    std::vector<uint8_t> clean = Page(m, PageOffset);
    int differ = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
      int column = int(i % RowBytes) * 4 + int(i / PlaneBytesPerPage);
      differ += column < ShownColumns && drawn[i] != clean[i];
    }
    EXPECT_EQ(differ, 0);
    int letters = 0;
    for (int i = 0; i < ShownSlots; ++i) letters += LetterSlots[i].glyph != BlankGlyph;
    EXPECT_GE(letters, 4);  // the comparison saw letters
  });
}

}  // namespace
}  // namespace letters
