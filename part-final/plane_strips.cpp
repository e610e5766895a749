// Pictures stored as plane strips, copied into the unchained wide layout
// one plane at a time through the map mask.
#include "kit/vga_registers.h"
#include "part-final/final_part.h"
#include "pc/rt/dos.h"

namespace final_part {

void CopyPlaneStrips(const uint8_t* strips, const uint8_t (&widths)[4], uint16_t rows, uint16_t x,
                     uint16_t row_offset) {
  uint8_t mask = uint8_t(1u << (x % 4));
  uint16_t offset = uint16_t(row_offset + x / 4);
  const uint8_t* strip = strips;
  for (uint8_t width : widths) {
    WriteSequencer(MapMaskIndex, mask);
    for (uint16_t row = 0; row < rows; ++row) {
      dos::WriteFar(dos::MK_FP(VideoSegment, uint16_t(offset + row * RowBytes)), strip, width);
      strip += width;
    }
    mask = uint8_t(mask << 1);
    if (mask == 0x10) {
      mask = 1;
      ++offset;
    }
  }
}

}  // namespace final_part
