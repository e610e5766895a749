// The four-page layout on the machine: the clear of all four planes, the
// display start by rows, the two ways of laying a picture into a page, and
// the black DAC loaded from empty video memory.
#include <gtest/gtest.h>

#include "intro/intro.h"
#include "kit/test_program.h"
#include "pc/core/machine.h"
#include "pc/rt/dos.h"
#include "pc/rt/far_block.h"

namespace introtest {
namespace {

dos::FarBlock Picture("TestPicture", 64000);

uint8_t PicturePixel(int x, int y) { return uint8_t(1 + (x * 7 + y * 3) % 200); }

void SetMode13() {
  dos::Regs r;
  r.ax = 0x0013;
  dos::intr(0x10, r);
}

// Pixel (x, r) of video row r.
uint8_t Pixel(pc::Machine& m, int x, int row) { return m.vga().Plane(x % 4, uint16_t(80 * row + x / 4)); }

TEST(FourPageLayout, EnterClearsEveryPlaneAndLeavesChainFourOff) {
  pc::Machine m(pc::MachineOptions{});
  RunProgram(m, [&] {
    SetMode13();
    for (int p = 0; p < 4; ++p) {
      m.vga().SetPlane(p, 0x1234, 9);
      m.vga().SetPlane(p, 0xFFFF, 0x4B);  // a run marker
    }
    intro::EnterFourPageLayout();
  });
  for (int p = 0; p < 4; ++p)
    for (uint32_t a = 0; a < 0x10000; ++a) ASSERT_EQ(m.vga().Plane(p, uint16_t(a)), 0) << p << " " << a;
  EXPECT_EQ(m.vga().Sequencer(0x04), 0x06);
  EXPECT_EQ(m.vga().Sequencer(0x02), 0xFF);
  EXPECT_EQ(m.vga().Crtc(0x14), 0x00);
  EXPECT_EQ(m.vga().Crtc(0x17), 0xE3);
}

TEST(FourPageLayout, StartRowsAreEightyBytesEach) {
  for (uint16_t row : {0, 1, 110, 200, 400, 600}) {
    pc::Machine m(pc::MachineOptions{});
    RunProgram(m, [&] { intro::SetStartRow80(row); });
    EXPECT_EQ(m.vga().StartAddress(), row * 80) << row;
  }
}

TEST(FourPageLayout, CopiesToAPageAndBehindWhatIsThere) {
  pc::Machine m(pc::MachineOptions{});
  RunProgram(m, [&] {
    SetMode13();
    intro::EnterFourPageLayout();
    intro::PictureBuffer = Picture.ptr();
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) dos::pokeb(Picture.at(uint16_t(320 * y + x)), PicturePixel(x, y));
    // Page 2 holds a pixel before the copy behind; page 3 rows 0..99 hold
    // one before the copy of rows 100..199.
    m.vga().SetPlane(1, uint16_t(32000 + 80 * 5 + 2), 77);   // pixel (9, 5) of page 2
    m.vga().SetPlane(2, uint16_t(48000 + 80 * 50 + 3), 66);  // pixel (14, 50) of page 3
    dos::pokeb(Picture.at(320 * 7 + 4), 0);                  // a zero picture pixel at (4, 7)
    intro::CopyPictureToPage(intro::Page3, 100);
    intro::CopyPictureBehind(intro::Page2, 0);
    intro::CopyPictureToPage(intro::Page0, 0);
  });
  auto picture = [](int x, int y) { return x == 4 && y == 7 ? 0 : PicturePixel(x, y); };
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(Pixel(m, x, y), picture(x, y)) << "page 0 " << x << "," << y;
      ASSERT_EQ(Pixel(m, x, 400 + y), x == 9 && y == 5 ? 77 : picture(x, y)) << "page 2 " << x << "," << y;
      uint8_t page3 = y >= 100 ? picture(x, y) : (x == 14 && y == 50 ? 66 : 0);
      ASSERT_EQ(Pixel(m, x, 600 + y), page3) << "page 3 " << x << "," << y;
      ASSERT_EQ(Pixel(m, x, 200 + y), 0) << "page 1 " << x << "," << y;
    }
  }
  // Both leave plane 3 enabled; the copy behind also reads plane 3.
  EXPECT_EQ(m.vga().Sequencer(0x02), 0x08);
  EXPECT_EQ(m.vga().GraphicsController(0x04), 3);
}

TEST(FourPageLayout, DacFromEmptyVideoMemoryIsBlackWhateverPlaneIsRead) {
  for (uint8_t plane = 0; plane < 4; ++plane) {
    pc::Machine m(pc::MachineOptions{});
    RunProgram(m, [&] {
      SetMode13();  // the BIOS colours
      intro::EnterFourPageLayout();
      dos::outport(0x3CE, uint16_t(plane << 8 | 0x04));
      intro::LoadDacFromVideo();
    });
    for (uint8_t v : m.vga().Dac()) ASSERT_EQ(v, 0) << int(plane);
  }
}

}  // namespace
}  // namespace introtest
