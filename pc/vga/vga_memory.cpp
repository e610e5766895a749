// The CPU's view of the four planes through the A000h window.
//
// Chain-4 (sequencer 04h bit 3): offset a is byte a of plane a & 3 (the
// offset itself, not a & ~3 as on a real card, so that the chained scan-out
// in vga_scanout.cpp finds each pixel where the CPU wrote it and A000:FFE0-
// FFFF lie at plane offsets FFE0-FFFF); a write lands only if the map mask
// (sequencer 02h) enables that plane.
// Odd/even (sequencer 04h bit 2 clear for writes, graphics controller 05h
// bit 4 set for reads): address bit 0 picks the plane of a pair, the offset
// is a & ~1.
// Otherwise: a write reaches byte a of every plane the map mask enables, a
// read returns byte a of the plane that Read Map Select (GC 04h bits 0-1)
// names. The write modes, set/reset, bit mask and latches of the graphics
// controller are not modelled: every write is a plain write-mode-0 store.
#include "pc/vga/vga.h"

namespace pc {

namespace {

constexpr uint8_t kMapMask = 0x02;
constexpr uint8_t kMemoryMode = 0x04;
constexpr uint8_t kChain4 = 0x08;
constexpr uint8_t kOddEvenOff = 0x04;
constexpr uint8_t kReadMapSelect = 0x04;
constexpr uint8_t kGcMode = 0x05;
constexpr uint8_t kOddEvenRead = 0x10;

}  // namespace

uint8_t Vga::ReadWindow(uint16_t offset) const {
  if (seq_[kMemoryMode] & kChain4) return planes_[offset & 3][offset];
  int plane = gc_[kReadMapSelect] & 3;
  if (gc_[kGcMode] & kOddEvenRead) {
    return planes_[(plane & 2) | (offset & 1)][offset & 0xFFFE];
  }
  return planes_[plane][offset];
}

void Vga::WriteWindow(uint16_t offset, uint8_t value) {
  const uint8_t mask = seq_[kMapMask];
  const uint8_t mode = seq_[kMemoryMode];
  if (mode & kChain4) {
    if (mask & (1u << (offset & 3))) planes_[offset & 3][offset] = value;
    return;
  }
  unsigned planes = mask & 0x0F;
  if (!(mode & kOddEvenOff)) {
    planes &= (offset & 1) ? 0x0Au : 0x05u;
    offset &= 0xFFFE;
  }
  if (planes & 1) planes_[0][offset] = value;
  if (planes & 2) planes_[1][offset] = value;
  if (planes & 4) planes_[2][offset] = value;
  if (planes & 8) planes_[3][offset] = value;
}

}  // namespace pc
