// The display start setter and the hand-back to the mode-13h registers,
// from a chained and from an unchained layout.
#include "kit/vga_registers.h"

#include <gtest/gtest.h>

#include "kit/retrace.h"
#include "kit/test_program.h"
#include "pc/bios/bios.h"
#include "pc/rt/dos.h"

namespace {

// The | 1 keeps every byte nonzero, so an uncleared byte is always counted: plane 2, offset 0
// gives 123.
uint8_t PlaneByte(int plane, unsigned offset) {
  return uint8_t((offset * 7 + (offset >> 8) * 13 + plane * 61) | 1);
}

TEST(SetStartAddress, HighByteBeforeLowByte) {
  // The start address is latched at the sync start: let it fall between
  // the writes, so the latch shows which byte came first.
  pc::Machine m(pc::MachineOptions{});
  uint16_t latched = 0, final_address = 0;
  RunProgram(m, [&] {
    SetStartAddress(0);
    WaitRetraceOff();
    pc::Nanos sync = (m.Frame() + 1) * pc::kFrame;
    while (m.Now() + 4 * pc::kPortAccessCost < sync) dos::outportb(0x3C4, 0x02);
    // At most four port accesses remain before the sync, so the fourth write, the low byte, comes
    // too late for this latch.
    SetStartAddress(0x1234);
    latched = m.vga().LatchedStartAddress();
    final_address = uint16_t(m.vga().Crtc(0x0C) << 8 | m.vga().Crtc(0x0D));
  });
  // The new high byte with the low byte 0x00 of the earlier SetStartAddress(0); the reverse order
  // would latch 0x0034.
  EXPECT_EQ(latched, 0x1200);
  EXPECT_EQ(final_address, 0x1234);
}

TEST(RestoreMode13, ClearsBelowTheMarkerAndSetsTheRegisters) {
  struct Case {
    const char* layout;
    bool unchained;
  } cases[] = {{"chained", false}, {"unchained", true}};
  for (const Case& c : cases) {
    pc::Machine m(pc::MachineOptions{});
    RunProgram(m, [&] {
      dos::Regs r;
      r.ax = 0x0013;
      dos::intr(0x10, r);
      for (int p = 0; p < 4; ++p)
        for (unsigned o = 0; o < 0x10000; ++o) m.vga().SetPlane(p, uint16_t(o), PlaneByte(p, o));
      if (c.unchained) {
        // Chain-4 off, byte addressing and rows of 0x2D * 2 = 90 bytes, 360 pixels, so each of
        // these registers has a different value to put back.
        WriteSequencer(0x04, 0x06);
        WriteCrtc(0x14, 0x00);
        WriteCrtc(0x17, 0xE3);
        WriteCrtc(0x13, 0x2D);
      }
      // With only plane 0 enabled, the other planes keep their bytes unless the clear opens the
      // map mask itself.
      WriteSequencer(0x02, 0x01);
      WriteGraphicsController(0x04, 0x02);
      WriteCrtc(0x18, 0x7F);
      WriteCrtc(0x09, 0x42);
      SetStartAddress(0x4321);
      dos::outportb(0x3C8, 0);
      // Colour 0 becomes 5, 15, 25, which a BIOS mode set would replace.
      for (int i = 0; i < 3; ++i) dos::outportb(0x3C9, uint8_t(10 * i + 5));
      RestoreMode13();
    });
    const pc::Vga& vga = m.vga();
    if (c.unchained) {
      // Unchained, each offset reaches all four planes, so every plane must be zero below 0xFFFF.
      for (int p = 0; p < 4; ++p) {
        unsigned nonzero = 0;
        for (unsigned o = 0; o < 0xFFFF; ++o) nonzero += vga.Plane(p, uint16_t(o)) != 0;
        EXPECT_EQ(nonzero, 0u) << c.layout << " plane " << p;
      }
    } else {
      // Chained, the low two address bits pick the plane and the clear reaches only bytes the
      // window maps, so the check reads through the window.
      unsigned nonzero = 0;
      for (unsigned o = 0; o < 0xFFFF; ++o) nonzero += vga.ReadWindow(uint16_t(o)) != 0;
      EXPECT_EQ(nonzero, 0u) << c.layout;
    }
    for (int p = 0; p < 4; ++p) EXPECT_EQ(vga.Plane(p, 0xFFFF), PlaneByte(p, 0xFFFF)) << c.layout;
    EXPECT_EQ(vga.Sequencer(0x02), 0xFF) << c.layout;
    EXPECT_EQ(vga.Sequencer(0x04), 0x0E) << c.layout;
    EXPECT_EQ(vga.GraphicsController(0x06), 0x05) << c.layout;
    EXPECT_EQ(vga.Crtc(0x14), 0x40) << c.layout;
    EXPECT_EQ(vga.Crtc(0x17), 0xA3) << c.layout;
    EXPECT_EQ(vga.Crtc(0x13), 0x28) << c.layout;
    EXPECT_EQ(vga.Crtc(0x18), 0x00) << c.layout;
    EXPECT_EQ(vga.StartAddress(), 0) << c.layout;
    // Left as the part had them.
    EXPECT_EQ(vga.GraphicsController(0x04), 0x02) << c.layout;
    EXPECT_EQ(vga.Crtc(0x09), 0x42) << c.layout;
    EXPECT_EQ(vga.Dac()[0], 5) << c.layout;
    EXPECT_EQ(vga.Dac()[2], 25) << c.layout;
    EXPECT_EQ(m.bios().Mode(), 0x13) << c.layout;
    // The whole screen shows colour 0.
    std::vector<uint8_t> rgb(320 * 200 * 3);
    m.ScanOut(rgb.data());
    // Three bytes a pixel, each compared with the first pixel's.
    for (size_t i = 0; i < rgb.size(); i += 3)
      ASSERT_TRUE(rgb[i] == rgb[0] && rgb[i + 1] == rgb[1] && rgb[i + 2] == rgb[2]) << c.layout;
  }
}

}  // namespace
