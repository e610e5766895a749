// The VGA card: CPU window addressing, ports, DAC, mode sets and scan-out
// of the layouts the show uses (Mode13Layout, SplitLayout, WideLayout,
// FourPageLayout).
#include "pc/vga/vga.h"

#include <gtest/gtest.h>

#include <vector>

namespace pc {
namespace {

constexpr uint16_t kSeq = 0x3C4, kGc = 0x3CE, kCrtc = 0x3D4;

// Relies on the data port lying one above its index port, as it does for all three pairs here. The
// index stays selected afterwards, and CRTC writes still pass through the write protection.
void Reg(Vga& vga, uint16_t index_port, uint8_t index, uint8_t value) {
  vga.PortOut(index_port, index);
  vga.PortOut(uint16_t(index_port + 1), value);
}

// A DAC in which every entry is told apart by its colour: entry i is red
// i & 63, green i >> 2, so IndexAt can read the pixel's value back.
void LoadIdentifyingDac(Vga& vga) {
  // Index 0 starts at red of entry 0; the 768 writes below then fill the table in order and bring
  // the index back to 0.
  vga.PortOut(0x3C8, 0);
  for (int i = 0; i < 256; ++i) {
    vga.PortOut(0x3C9, uint8_t(i & 63));
    vga.PortOut(0x3C9, uint8_t(i >> 2));
    vga.PortOut(0x3C9, 0);
  }
}

struct Frame {
  // Exactly 192,000 bytes. The scan-out stores 4 bytes a pixel but 3 for the last one of a row, so
  // it stays inside.
  std::vector<uint8_t> rgb = std::vector<uint8_t>(Vga::kWidth * Vga::kHeight * 3);
  const uint8_t* At(int x, int y) const { return &rgb[(y * Vga::kWidth + x) * 3]; }
  int IndexAt(int x, int y) const {
    const uint8_t* p = At(x, y);
    // Undoes the 6-to-8-bit expansion with >> 2, then joins green's six bits to red's low two. B7h
    // is stored as red 37h, green 2Dh and shown as DFh, B6h; back again, 2Dh << 2 is B4h, and 37h
    // & 3 adds 3. The result means something only with LoadIdentifyingDac's palette.
    return ((p[1] >> 2) << 2) | ((p[0] >> 2) & 3);
  }
};

Frame Scan(const Vga& vga) {
  Frame f;
  vga.ScanOut(f.rgb.data());
  return f;
}

// Every byte of every plane different from its neighbours and its twins in
// the other planes.
uint8_t PlaneByte(int plane, unsigned offset) {
  // The sum is cut to 8 bits. The plane term of 61 keeps the four bytes at one offset distinct,
  // and the page term stops the pattern repeating every 256 bytes.
  return uint8_t(offset * 7 + (offset >> 8) * 13 + plane * 61);
}
// Goes straight to the planes, so neither the map mask nor the addressing mode matters. A mode set
// clears the planes, so call this after it.
void FillPlanes(Vga& vga) {
  for (int p = 0; p < 4; ++p)
    for (unsigned o = 0; o < 65536; ++o) vga.SetPlane(p, uint16_t(o), PlaneByte(p, o));
}

// --- CPU window ---------------------------------------------------------

struct WriteCase {
  const char* name;
  // memory_mode goes to sequencer 04h: 0Eh is chain-4, 06h is unchained with odd/even off, 02h is
  // odd/even.
  uint8_t memory_mode, map_mask;
  uint16_t offset;
  // One bit a plane, bit 0 for plane 0; 0 means that the write must be dropped.
  uint8_t planes;          // planes the byte must land in
  uint16_t plane_offset;   // at this offset
};

TEST(VgaWindow, WritesLandWhereTheAddressingSays) {
  // Two rows traced: in chain-4, offset 5 belongs to plane 1, whose bit is clear in map mask 0Dh,
  // so nothing is stored. In odd/even mode, offset 0101h keeps planes 0Fh & 0Ah = 0Ah and drops
  // address bit 0, giving 0100h.
  const WriteCase cases[] = {
      {"chain-4 plane 1", 0x0E, 0x0F, 0x0005, 0x2, 0x0005},
      {"chain-4 A000:FFFF is plane 3 FFFFh", 0x0E, 0x0F, 0xFFFF, 0x8, 0xFFFF},
      {"chain-4 A000:FFE0 is plane 0 FFE0h", 0x0E, 0x0F, 0xFFE0, 0x1, 0xFFE0},
      {"chain-4 map mask gates", 0x0E, 0x0D, 0x0005, 0x0, 0x0005},
      {"chain-4 map mask lets plane 0", 0x0E, 0x01, 0x1234, 0x1, 0x1234},
      {"unchained all planes", 0x06, 0x0F, 0x1234, 0xF, 0x1234},
      {"unchained map mask FFh", 0x06, 0xFF, 0xFFFF, 0xF, 0xFFFF},
      {"unchained planes 0 and 2", 0x06, 0x05, 0x8D00, 0x5, 0x8D00},
      {"unchained plane 3 only", 0x06, 0x08, 0x00B3, 0x8, 0x00B3},
      {"odd/even odd byte", 0x02, 0x0F, 0x0101, 0xA, 0x0100},
      {"odd/even even byte", 0x02, 0x0F, 0x0100, 0x5, 0x0100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new card for each case starts with zeroed planes, so any nonzero byte found later comes
    // from the one write.
    Vga vga;
    Reg(vga, kSeq, 0x04, c.memory_mode);
    Reg(vga, kSeq, 0x02, c.map_mask);
    vga.WriteWindow(c.offset, 0xA5);
    int written = 0;
    for (int p = 0; p < 4; ++p) {
      for (unsigned o = 0; o < 65536; ++o) written += vga.Plane(p, uint16_t(o)) != 0;
      EXPECT_EQ(vga.Plane(p, c.plane_offset), (c.planes >> p) & 1 ? 0xA5 : 0) << "plane " << p;
    }
    // The total catches a stray store at some other offset, which the check at plane_offset alone
    // would miss.
    EXPECT_EQ(written, __builtin_popcount(c.planes));
  }
}

struct ReadCase {
  const char* name;
  // gc_mode 40h leaves the odd/even read bit clear and 10h sets it; read_map goes to Read Map
  // Select, of which two bits count.
  uint8_t memory_mode, gc_mode, read_map;
  uint16_t offset;
  int plane;
  uint16_t plane_offset;
};

TEST(VgaWindow, ReadsComeFromTheAddressedPlane) {
  const ReadCase cases[] = {
      {"chain-4 picks a & 3", 0x0E, 0x40, 0, 0x0007, 3, 0x0007},
      {"chain-4 ignores read map", 0x0E, 0x40, 3, 0xFFFC, 0, 0xFFFC},
      {"chain-4 A000:FFFF", 0x0E, 0x40, 0, 0xFFFF, 3, 0xFFFF},
      {"unchained read map 2", 0x06, 0x40, 2, 0x1235, 2, 0x1235},
      {"unchained read map 3", 0x06, 0x40, 3, 0xFFE0, 3, 0xFFE0},
      {"read map 4 is plane 0", 0x06, 0x40, 4, 0x0300, 0, 0x0300},
      {"read map 7 is plane 3", 0x06, 0x40, 7, 0x0300, 3, 0x0300},
      {"odd/even read", 0x02, 0x10, 0, 0x0101, 1, 0x0100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Vga vga;
    // The fill bypasses the registers, so it can come before they are set.
    FillPlanes(vga);
    Reg(vga, kSeq, 0x04, c.memory_mode);
    Reg(vga, kGc, 0x05, c.gc_mode);
    Reg(vga, kGc, 0x04, c.read_map);
    // The expected byte depends on plane and offset, so picking another plane at the same offset
    // fails. For the odd/even row, (0 & 2) | 1 gives plane 1 and 0101h & FFFEh gives 0100h.
    EXPECT_EQ(vga.ReadWindow(c.offset), PlaneByte(c.plane, c.plane_offset));
  }
}

TEST(VgaWindow, ChainedMailboxLiesBelowFFFFhInEveryPlane) {
  Vga vga;
  vga.SetMode13();
  // The counter must be wider than 16 bits: a uint16_t could never pass FFFFh and the loop would
  // not end.
  for (unsigned a = 0xFFE0; a <= 0xFFFF; ++a) vga.WriteWindow(uint16_t(a), uint8_t(a));
  for (unsigned a = 0xFFE0; a <= 0xFFFF; ++a) {
    EXPECT_EQ(vga.Plane(a & 3, uint16_t(a)), uint8_t(a));
    EXPECT_EQ(vga.ReadWindow(uint16_t(a)), uint8_t(a));
  }
  // RestoreMode13's clear of A000:0000-FFFE in the chained layout keeps the
  // run marker.
  for (unsigned a = 0; a < 0xFFFF; ++a) vga.WriteWindow(uint16_t(a), 0);
  // FFh is the low byte of the address, stored by the first loop; the clear stops one short of it.
  // FFFEh held FEh and is now cleared.
  EXPECT_EQ(vga.ReadWindow(0xFFFF), 0xFF);
  EXPECT_EQ(vga.ReadWindow(0xFFFE), 0);
}

// --- Ports --------------------------------------------------------------

TEST(VgaPorts, DataPortsReadBackTheRegisters) {
  Vga vga;
  // The three values differ from those that mode 3 loads (03h, 00h, 28h), so reading them back
  // proves that the writes arrived.
  Reg(vga, kSeq, 0x02, 0x08);
  Reg(vga, kGc, 0x04, 0x03);
  Reg(vga, kCrtc, 0x13, 0x5A);
  vga.PortOut(kSeq, 0x02);
  EXPECT_EQ(vga.PortIn(kSeq), 0x02);
  EXPECT_EQ(vga.PortIn(kSeq + 1), 0x08);
  vga.PortOut(kGc, 0x04);
  EXPECT_EQ(vga.PortIn(kGc + 1), 0x03);
  vga.PortOut(kCrtc, 0x13);
  EXPECT_EQ(vga.PortIn(kCrtc), 0x13);
  EXPECT_EQ(vga.PortIn(kCrtc + 1), 0x5A);
  // The accessors take the register number directly and leave the selected index alone.
  EXPECT_EQ(vga.Sequencer(2), 0x08);
  EXPECT_EQ(vga.GraphicsController(4), 0x03);
  EXPECT_EQ(vga.Crtc(0x13), 0x5A);
}

TEST(VgaPorts, PortRangeAndIgnoredPorts) {
  {
    // The card claims 3C0h-3CFh and 3D4h/3D5h on the bus, nothing else;
    // only a read of the DAC data moves state.
    Vga vga;
    // Going through the bus tests the registered ranges as well as PortIn and PortOut.
    PortBus bus;
    vga.RegisterPorts(bus);
    bus.Write(0x3C4, 0x02);
    bus.Write(0x3C5, 0x0F);
    EXPECT_EQ(bus.Read(0x3C5), 0x0F);
    bus.Write(0x3D4, 0x13);
    bus.Write(0x3D5, 0x5A);
    EXPECT_EQ(bus.Read(0x3D5), 0x5A);
    // PortIn answers 0 for a port it doesn't know, so FFh shows that the read did not reach the
    // card.
    for (uint16_t port : {0x3BF, 0x3D0, 0x3D6, 0x3DA}) EXPECT_EQ(bus.Read(port), 0xFF) << std::hex << port;
    // The loop also crosses the unclaimed 3D0h-3D3h, which must not be reported as changing state.
    for (uint16_t port = 0x3C0; port <= 0x3D5; ++port)
      EXPECT_EQ(bus.ReadChangesState(port), port == 0x3C9) << std::hex << port;
  }
  Vga vga;
  vga.SetMode13();
  // These ports fall into the default branches. 5Ah has bit 0 clear, so if it strayed into the
  // misc output register the check of 3CCh below would fail.
  for (uint16_t port : {0x3C0, 0x3C1, 0x3CA, 0x3CD}) {
    vga.PortOut(port, 0x5A);
    uint8_t v = vga.PortIn(port);
    EXPECT_TRUE(v == 0 || v == 0xFF) << std::hex << port;
  }
  EXPECT_EQ(vga.PortIn(0x3CC) & 1, 1);  // colour CRTC at 3D4h
  EXPECT_EQ(vga.Crtc(0x13), 0x28);
}

TEST(VgaPorts, CrtcProtectionKeepsLineCompareBit8Writable) {
  Vga vga;
  vga.SetMode13();  // CRTC 11h = 8Eh: 00h-07h protected
  // This alone proves little, since an unprotected register would also end up as 0Fh. The next
  // write tells them apart: of 10h only bit 4 is taken and the low bits stay, giving 1Fh and not
  // 10h.
  Reg(vga, kCrtc, 0x07, 0x0F);
  EXPECT_EQ(vga.Crtc(0x07), 0x0F);
  Reg(vga, kCrtc, 0x07, 0x10);
  EXPECT_EQ(vga.Crtc(0x07), 0x1F);
  Reg(vga, kCrtc, 0x01, 0x00);
  EXPECT_EQ(vga.Crtc(0x01), 0x4F);
  // 11h lies outside the protected range, so it can be written while protection is on; 0Eh clears
  // bit 7 and the same write to 01h then succeeds.
  Reg(vga, kCrtc, 0x11, 0x0E);
  Reg(vga, kCrtc, 0x01, 0x00);
  EXPECT_EQ(vga.Crtc(0x01), 0x00);
}

// --- DAC ----------------------------------------------------------------

TEST(VgaDac, KeepsSixBitsAndAutoIncrements) {
  Vga vga;
  vga.PortOut(0x3C8, 5);
  // Six bytes fill entries 5 and 6, that is dac[15] to dac[20]. Each keeps its low six bits: 65
  // becomes 1, 127 becomes 63, 80h becomes 0.
  for (uint8_t v : {64, 65, 127, 63, 0x80, 0xFF}) vga.PortOut(0x3C9, v);
  // The position is now 15 + 6 = 21 bytes, which reads back as entry 21 / 3 = 7.
  EXPECT_EQ(vga.PortIn(0x3C8), 7);
  const auto& dac = vga.Dac();
  EXPECT_EQ(dac[15], 0);   // 64 shows as 0
  EXPECT_EQ(dac[16], 1);
  EXPECT_EQ(dac[17], 63);
  EXPECT_EQ(dac[18], 63);  // entry 6
  EXPECT_EQ(dac[19], 0);
  EXPECT_EQ(dac[20], 63);

  // The read position is separate from the write position, so it has to be set to 5 itself.
  // Selecting it also switches the state at 3C7h to 3, until a write index is selected.
  vga.PortOut(0x3C7, 5);
  EXPECT_EQ(vga.PortIn(0x3C7), 3);
  const uint8_t expected[] = {0, 1, 63, 63, 0, 63};
  for (uint8_t e : expected) EXPECT_EQ(vga.PortIn(0x3C9), e);
  vga.PortOut(0x3C8, 0);
  EXPECT_EQ(vga.PortIn(0x3C7), 0);
}

TEST(VgaDac, WrapsAfterEntry255) {
  Vga vga;
  vga.PortOut(0x3C8, 255);
  // Entry 255 starts at byte 765. After three bytes the position reaches 768 and wraps to 0, so
  // 20, 21 and 22 replace entry 0.
  for (uint8_t v : {10, 11, 12, 20, 21, 22}) vga.PortOut(0x3C9, v);
  const auto& dac = vga.Dac();
  EXPECT_EQ(dac[765], 10);
  EXPECT_EQ(dac[767], 12);
  EXPECT_EQ(dac[0], 20);
  EXPECT_EQ(dac[2], 22);
  // Three bytes past the wrap, the position is 3, which is entry 1.
  EXPECT_EQ(vga.PortIn(0x3C8), 1);
  vga.PortOut(0x3C7, 255);
  for (uint8_t e : {10, 11, 12, 20, 21, 22}) EXPECT_EQ(vga.PortIn(0x3C9), e);
}

TEST(VgaDac, PelMaskIsStoredAndMasksThePixel) {
  Vga vga;
  vga.SetMode13();
  EXPECT_EQ(vga.PortIn(0x3C6), 0xFF);
  LoadIdentifyingDac(vga);
  vga.WriteWindow(0, 0xB7);
  EXPECT_EQ(Scan(vga).IndexAt(0, 0), 0xB7);
  vga.PortOut(0x3C6, 0x0F);
  EXPECT_EQ(vga.PortIn(0x3C6), 0x0F);
  // B7h & 0Fh is 07h. The mask applies when the colour is looked up, so the byte in the plane is
  // unchanged.
  EXPECT_EQ(Scan(vga).IndexAt(0, 0), 0x07);
}

// --- Mode sets ----------------------------------------------------------

TEST(VgaModes, Mode13RegistersPaletteAndClearedPlanes) {
  Vga vga;
  // A nonzero byte in each plane first, so that the zeros checked below must come from the mode
  // set.
  for (int p = 0; p < 4; ++p) vga.SetPlane(p, 0x4321, 9);
  vga.SetMode13();
  EXPECT_EQ(vga.Sequencer(0x02), 0x0F);
  EXPECT_EQ(vga.Sequencer(0x04), 0x0E);
  EXPECT_EQ(vga.GraphicsController(0x04), 0x00);
  EXPECT_EQ(vga.GraphicsController(0x05), 0x40);
  EXPECT_EQ(vga.GraphicsController(0x06), 0x05);
  EXPECT_EQ(vga.Crtc(0x07), 0x1F);
  EXPECT_EQ(vga.Crtc(0x09), 0x41);
  EXPECT_EQ(vga.Crtc(0x0C), 0x00);
  EXPECT_EQ(vga.Crtc(0x0D), 0x00);
  EXPECT_EQ(vga.Crtc(0x13), 0x28);
  EXPECT_EQ(vga.Crtc(0x14), 0x40);
  EXPECT_EQ(vga.Crtc(0x17), 0xA3);
  EXPECT_EQ(vga.Crtc(0x18), 0xFF);
  // FFh from 18h, 100h from 07h bit 4 and 200h from 09h bit 6. 1023 lies beyond the 400 scan
  // lines, so the picture isn't split.
  EXPECT_EQ(vga.LineCompare(), 0x3FF);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(vga.Plane(p, 0x4321), 0);
  // The BIOS default palette, a few landmarks.
  auto entry = [&](int i) {
    const auto& d = vga.Dac();
    return std::array<int, 3>{d[i * 3], d[i * 3 + 1], d[i * 3 + 2]};
  };
  EXPECT_EQ(entry(0), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(entry(1), (std::array<int, 3>{0, 0, 0x2A}));
  EXPECT_EQ(entry(6), (std::array<int, 3>{0x2A, 0x15, 0}));
  EXPECT_EQ(entry(15), (std::array<int, 3>{0x3F, 0x3F, 0x3F}));
  EXPECT_EQ(entry(31), (std::array<int, 3>{0x3F, 0x3F, 0x3F}));
  EXPECT_EQ(entry(32), (std::array<int, 3>{0, 0, 0x3F}));
  // Step 5 of the first circle: segment 1, k = 1, so red is at level 4, green at 0 and blue at 3,
  // which is 2Fh.
  EXPECT_EQ(entry(37), (std::array<int, 3>{0x3F, 0, 0x2F}));
  EXPECT_EQ(entry(55), (std::array<int, 3>{0, 0x10, 0x3F}));
  EXPECT_EQ(entry(80), (std::array<int, 3>{0x2D, 0x2D, 0x3F}));
  EXPECT_EQ(entry(104), (std::array<int, 3>{0, 0, 0x1C}));
  // 247 - 32 = 215 = 8 * 24 + 23: the last step of the ninth circle, with levels 0, 1 and 4.
  EXPECT_EQ(entry(247), (std::array<int, 3>{0x0B, 0x0C, 0x10}));
  EXPECT_EQ(entry(248), (std::array<int, 3>{0, 0, 0}));
}

TEST(VgaModes, Mode3IsTextAndClearsPlanes) {
  Vga vga;
  vga.SetMode13();
  // Chained address 100 is plane 0, offset 100, the byte checked after the switch.
  vga.WriteWindow(100, 1);
  vga.SetMode3();
  EXPECT_EQ(vga.Sequencer(0x04), 0x02);
  EXPECT_EQ(vga.GraphicsController(0x06), 0x0E);
  EXPECT_EQ(vga.Crtc(0x09), 0x4F);
  EXPECT_EQ(vga.Crtc(0x13), 0x28);
  EXPECT_EQ(vga.Plane(0, 100), 0);
}

// --- Scan-out -----------------------------------------------------------

TEST(VgaScanOut, Mode13PixelIsCpuAddress320yPlusX) {
  Vga vga;
  vga.SetMode13();
  LoadIdentifyingDac(vga);
  // 64,000 addresses are one screen of 320 x 200. The a >> 8 term makes successive 256-byte pages
  // differ, so a row taken from the wrong page shows.
  for (unsigned a = 0; a < 64000; ++a) vga.WriteWindow(uint16_t(a), uint8_t(a * 7 + (a >> 8)));
  const Frame f = Scan(vga);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      unsigned a = 320 * y + x;
      ASSERT_EQ(f.IndexAt(x, y), uint8_t(a * 7 + (a >> 8))) << x << "," << y;
    }
}

TEST(VgaScanOut, DacSixBitsExpandToEightBits) {
  Vga vga;
  vga.SetMode13();
  vga.PortOut(0x3C8, 0);
  // The planes are still zero, so the whole screen shows entry 0. For 32 the expansion gives 128 |
  // 2 = 130.
  for (uint8_t v : {63, 0, 32}) vga.PortOut(0x3C9, v);
  const Frame f = Scan(vga);
  EXPECT_EQ(f.At(0, 0)[0], 255);
  EXPECT_EQ(f.At(0, 0)[1], 0);
  EXPECT_EQ(f.At(0, 0)[2], 130);  // 32 * 255 / 63 = 129.5
}

// SplitLayout: chained, line compare 112; scan lines 0..112
// from 4 x start address, the rest from address 0.
TEST(VgaScanOut, ChainedSplitAtScanLine112) {
  Vga vga;
  vga.SetMode13();
  LoadIdentifyingDac(vga);
  FillPlanes(vga);
  vga.PortOut(kCrtc, 0x18);
  vga.PortOut(kCrtc + 1, 0x70);
  // 07h is write-protected here, yet its bit 4 still clears; with 09h bit 6 cleared as well, the
  // compare value is just 70h = 112. The 01h in 09h keeps two scan lines a row.
  Reg(vga, kCrtc, 0x07, 0x0F);
  Reg(vga, kCrtc, 0x09, 0x01);
  Reg(vga, kCrtc, 0x0C, 11440 >> 8);
  Reg(vga, kCrtc, 0x0D, 11440 & 0xFF);
  EXPECT_EQ(vga.LineCompare(), 112);
  vga.LatchStartAddress();
  const Frame f = Scan(vga);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      unsigned a = y <= 56 ? 45760 + 320 * y + x : 320 * (y - 57) + x;
      ASSERT_EQ(f.IndexAt(x, y), PlaneByte(x & 3, a & 0xFFFF)) << x << "," << y;
    }
}

// EnterWideLayout, register by register.
void EnterWideLayout(Vga& vga) {
  // Call after SetMode13: the low start address byte is not written here and must already be 0 for
  // the start to be 8D00h.
  Reg(vga, kSeq, 0x04, 0x06);
  Reg(vga, kGc, 0x06, 0x05);
  Reg(vga, kCrtc, 0x14, 0x00);
  // Bit 6 set here, with 14h bit 6 clear, selects byte addressing: each address supplies four
  // pixels, one from each plane.
  Reg(vga, kCrtc, 0x17, 0xE3);
  // 5Ah * 2 = 180 bytes a row, or 720 pixels over the four planes.
  Reg(vga, kCrtc, 0x13, 0x5A);
  Reg(vga, kSeq, 0x02, 0xFF);
  Reg(vga, kCrtc, 0x18, 0xFF);
  Reg(vga, kCrtc, 0x07, 0x0F);
  Reg(vga, kCrtc, 0x09, 0x01);
  Reg(vga, kCrtc, 0x0C, 0x8D);
}

TEST(VgaScanOut, WideLayoutSplitsAtScanLine255) {
  Vga vga;
  vga.SetMode13();
  LoadIdentifyingDac(vga);
  EnterWideLayout(vga);
  EXPECT_EQ(vga.LineCompare(), 255);
  EXPECT_EQ(vga.StartAddress(), 0x8D00);
  // The fill overrides whatever the planes held; the layout registers don't affect it.
  FillPlanes(vga);
  vga.LatchStartAddress();
  const Frame f = Scan(vga);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      unsigned o = y < 128 ? 0x8D00 + 180 * y + x / 4 : 180 * (y - 128) + x / 4;
      ASSERT_EQ(f.IndexAt(x, y), PlaneByte(x & 3, o)) << x << "," << y;
    }
}

TEST(VgaScanOut, WideLayoutPixel719IsPlane3Byte179) {
  Vga vga;
  vga.SetMode13();
  LoadIdentifyingDac(vga);
  EnterWideLayout(vga);
  // The map mask picks the pixel within a byte address: 719 & 3 is plane 3 and 719 / 4 is byte
  // 179.
  Reg(vga, kSeq, 0x02, 0x08);
  vga.WriteWindow(179, 0x77);  // layout pixel (719, 0)
  Reg(vga, kSeq, 0x02, 0x01);
  vga.WriteWindow(180, 0x66);  // layout pixel (0, 1)
  Reg(vga, kCrtc, 0x0C, 0);
  Reg(vga, kCrtc, 0x0D, 100);  // the window shows layout columns 400..719
  vga.LatchStartAddress();
  Frame f = Scan(vga);
  // Screen pixel 319 is clock 79, plane 3, and 100 + 79 = 179. Pixel 318 reads the same address in
  // plane 2, which the map mask kept at 0.
  EXPECT_EQ(f.IndexAt(319, 0), 0x77);
  EXPECT_EQ(f.IndexAt(318, 0), 0);
  // The split area shows video row 0 from address 0: layout pixel (719, 0)
  // is beyond its 320 columns, pixel (0, 1) is on screen row 129.
  EXPECT_EQ(f.IndexAt(0, 129), 0x66);
  Reg(vga, kCrtc, 0x0D, 0);
  vga.LatchStartAddress();
  f = Scan(vga);
  EXPECT_EQ(f.IndexAt(0, 1), 0x66);
}

TEST(VgaScanOut, StartAddressTakesEffectOnlyAtTheLatch) {
  Vga vga;
  vga.SetMode13();
  LoadIdentifyingDac(vga);
  vga.WriteWindow(0, 0x11);
  vga.WriteWindow(320, 0x22);  // start address 80 (x4 bytes): row 1
  // Writing the register changes StartAddress at once, but the scan-out uses the latched copy. The
  // test checks this both on moving to row 1 and on moving back.
  Reg(vga, kCrtc, 0x0D, 80);
  EXPECT_EQ(vga.StartAddress(), 80);
  EXPECT_EQ(vga.LatchedStartAddress(), 0);
  EXPECT_EQ(Scan(vga).IndexAt(0, 0), 0x11);
  vga.LatchStartAddress();
  EXPECT_EQ(Scan(vga).IndexAt(0, 0), 0x22);
  Reg(vga, kCrtc, 0x0D, 0);
  EXPECT_EQ(Scan(vga).IndexAt(0, 0), 0x22);
  vga.LatchStartAddress();
  EXPECT_EQ(Scan(vga).IndexAt(0, 0), 0x11);
}

// FourPageLayout: byte mode, 80-byte rows, double scan of
// mode 13h; start row 110 shows rows 110..199 above rows 200..309.
TEST(VgaScanOut, FourPageLayoutStartRow110) {
  Vga vga;
  vga.SetMode13();
  LoadIdentifyingDac(vga);
  Reg(vga, kSeq, 0x04, 0x06);
  Reg(vga, kGc, 0x06, 0x05);
  Reg(vga, kCrtc, 0x14, 0x00);
  Reg(vga, kCrtc, 0x17, 0xE3);
  Reg(vga, kSeq, 0x02, 0xFF);
  // Video row r, pixel x: plane x & 3, byte 80r + x / 4; a value telling
  // the row apart.
  for (int p = 0; p < 4; ++p) {
    // One plane at a time, because an unchained write reaches each plane that the mask enables.
    Reg(vga, kSeq, 0x02, uint8_t(1 << p));
    // 800 rows of 80 bytes fill 64,000 bytes of each plane, four screens of 200 rows.
    for (int r = 0; r < 800; ++r)
      for (int k = 0; k < 80; ++k) vga.WriteWindow(uint16_t(80 * r + k), uint8_t(r + 3 * k + p));
  }
  const uint16_t start = 110 * 80;
  Reg(vga, kCrtc, 0x0C, start >> 8);
  Reg(vga, kCrtc, 0x0D, start & 0xFF);
  vga.LatchStartAddress();
  const Frame f = Scan(vga);
  for (int y = 0; y < 200; ++y) {
    // The pages lie back to back, so the picture runs from row 199 to row 200 without a split;
    // mode 13h's line compare of 1023 is still in force.
    int row = 110 + y;  // 110..199 of page 0, then 200..309 of page 1
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(f.IndexAt(x, y), uint8_t(row + 3 * (x / 4) + (x & 3))) << x << "," << y;
  }
}

TEST(VgaScanOut, ByteModeAddressWrapsAt64K) {
  Vga vga;
  vga.SetMode13();
  LoadIdentifyingDac(vga);
  Reg(vga, kSeq, 0x04, 0x06);
  Reg(vga, kCrtc, 0x14, 0x00);
  Reg(vga, kCrtc, 0x17, 0xE3);
  FillPlanes(vga);
  // FFE0h leaves 32 bytes before the end of the plane, or 128 pixels. Pixel 127 is therefore the
  // last at FFFFh and pixel 128 wraps to 0.
  Reg(vga, kCrtc, 0x0C, 0xFF);
  Reg(vga, kCrtc, 0x0D, 0xE0);
  vga.LatchStartAddress();
  const Frame f = Scan(vga);
  EXPECT_EQ(f.IndexAt(127, 0), PlaneByte(3, 0xFFFF));
  EXPECT_EQ(f.IndexAt(128, 0), PlaneByte(0, 0x0000));
  // The second row starts past the end as well: FFE0h + 80 wraps to 0030h.
  EXPECT_EQ(f.IndexAt(0, 1), PlaneByte(0, (0xFFE0 + 80) & 0xFFFF));
}

}  // namespace
}  // namespace pc
