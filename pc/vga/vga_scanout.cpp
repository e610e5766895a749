// The picture: 400 scan lines of 80 character clocks, each clock 4 pixels,
// one from each plane; output row y is scan line 2y.
//
// Rows: a row is (CRTC 09h bits 0-4) + 1 scan lines (twice that with the
// double-scan bit 7). The memory address of a row starts at the latched
// start address and goes on by CRTC 13h x 2 each row. On the scan line after
// the one whose number equals the line compare, the address and the row
// count restart at 0. Both are closed forms of the scan line, so only the
// 200 scan lines that are shown are computed.
//
// Addressing of clock c of a row at address MA, plane p:
//   doubleword (CRTC 14h bit 6):           offset ((MA + c) * 4 + p) & FFFFh
//   byte (14h bit 6 clear, 17h bit 6 set): offset (MA + c) & FFFFh
//   word (neither):                        offset ((MA + c) * 2) & FFFFh
// The doubleword form matches the chained CPU access of vga_memory.cpp, so
// mode 13h shows CPU address 320y + x at pixel (x, y).
//
// Not modelled: the attribute controller (palette registers, panning), the
// CRTC timing registers (the frame is always 320x200 of 400 scan lines),
// CRTC 17h bits 0-1 (address bits 13/14 from the row scan counter), the
// screen-off bit. The pel mask (3C6h) is applied to every pixel.
#include "pc/vga/vga.h"

#include <cstring>

namespace pc {

namespace {

constexpr uint8_t kMaxScanLine = 0x09;
constexpr uint8_t kOffset = 0x13;
constexpr uint8_t kUnderline = 0x14;
constexpr uint8_t kModeControl = 0x17;
constexpr int kScanLines = 400;
constexpr int kClocks = 80;

enum class Addressing { kByte, kWord, kDoubleword };

// 6-bit DAC value to 8 bits: (v << 2) | (v >> 4), exact at 0 and 63.
constexpr uint8_t Expand6(uint8_t v) { return uint8_t((v << 2) | (v >> 4)); }

}  // namespace

void Vga::ScanOutRows(uint8_t* rgb, int first_row, int end_row) const {
  // Each pixel's colour as 4 bytes, R G B and a spare: a pixel is written as
  // one 4-byte store whose spare byte the next pixel overwrites.
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i) {
    const uint8_t* e = &dac_[(i & dac_mask_) * 3];
    const uint8_t c[4] = {Expand6(e[0]), Expand6(e[1]), Expand6(e[2]), 0};
    std::memcpy(&lut[i], c, 4);
  }

  const uint8_t msl = crtc_[kMaxScanLine];
  int lines_per_row = (msl & 0x1F) + 1;
  if (msl & 0x80) lines_per_row *= 2;
  const unsigned row_step = crtc_[kOffset] * 2u;
  const int line_compare = LineCompare();
  const Addressing mode = (crtc_[kUnderline] & 0x40)    ? Addressing::kDoubleword
                          : (crtc_[kModeControl] & 0x40) ? Addressing::kByte
                                                         : Addressing::kWord;
  const uint8_t* p0 = planes_[0].data();
  const uint8_t* p1 = planes_[1].data();
  const uint8_t* p2 = planes_[2].data();
  const uint8_t* p3 = planes_[3].data();

  uint8_t row[kWidth];
  for (int y = first_row; y < end_row; ++y) {
    const int line = 2 * y;
    unsigned ma;
    if (line > line_compare) {
      ma = unsigned((line - line_compare - 1) / lines_per_row) * row_step;
    } else {
      ma = latched_start_ + unsigned(line / lines_per_row) * row_step;
    }
    uint8_t* px = row;
    switch (mode) {
      case Addressing::kDoubleword:
        for (int c = 0; c < kClocks; ++c, px += 4) {
          const unsigned a = (ma + c) * 4;
          px[0] = p0[a & 0xFFFF];
          px[1] = p1[(a + 1) & 0xFFFF];
          px[2] = p2[(a + 2) & 0xFFFF];
          px[3] = p3[(a + 3) & 0xFFFF];
        }
        break;
      case Addressing::kByte:
        for (int c = 0; c < kClocks; ++c, px += 4) {
          const unsigned a = (ma + c) & 0xFFFF;
          px[0] = p0[a];
          px[1] = p1[a];
          px[2] = p2[a];
          px[3] = p3[a];
        }
        break;
      case Addressing::kWord:
        for (int c = 0; c < kClocks; ++c, px += 4) {
          const unsigned a = ((ma + c) * 2) & 0xFFFF;
          px[0] = p0[a];
          px[1] = p1[a];
          px[2] = p2[a];
          px[3] = p3[a];
        }
        break;
    }
    uint8_t* out = rgb + size_t(y) * kWidth * 3;
    for (int x = 0; x < kWidth - 1; ++x) std::memcpy(out + 3 * x, &lut[row[x]], 4);
    std::memcpy(out + 3 * (kWidth - 1), &lut[row[kWidth - 1]], 3);
  }
  static_assert(kScanLines == 2 * kHeight && kClocks * 4 == kWidth);
}

}  // namespace pc
