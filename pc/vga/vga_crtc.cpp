// The CRT controller's registers that the scan-out reads, and the start
// address latch. Register 11h bit 7 write-protects 00h-07h, except the line
// compare's bit 8 in 07h (bit 4), as on the real card; mode 13h and mode 3
// both set it, and the programs only ever change that bit of 07h.
#include "pc/vga/vga.h"

namespace pc {

namespace {

constexpr uint8_t kOverflow = 0x07;           // bit 4: line compare bit 8
constexpr uint8_t kMaxScanLine = 0x09;        // bit 6: line compare bit 9
constexpr uint8_t kStartHigh = 0x0C;
constexpr uint8_t kStartLow = 0x0D;
constexpr uint8_t kVerticalRetraceEnd = 0x11;  // bit 7: protect 00h-07h
constexpr uint8_t kLineCompare = 0x18;

}  // namespace

void Vga::WriteCrtc(uint8_t index, uint8_t value) {
  index &= 31;
  if (index <= kOverflow && (crtc_[kVerticalRetraceEnd] & 0x80)) {
    if (index != kOverflow) return;
    value = uint8_t((crtc_[kOverflow] & ~0x10) | (value & 0x10));
  }
  crtc_[index] = value;
}

uint16_t Vga::StartAddress() const {
  return uint16_t((crtc_[kStartHigh] << 8) | crtc_[kStartLow]);
}

uint16_t Vga::LineCompare() const {
  return uint16_t(crtc_[kLineCompare] | ((crtc_[kOverflow] & 0x10) << 4) |
                  ((crtc_[kMaxScanLine] & 0x40) << 3));
}

void Vga::LatchStartAddress() { latched_start_ = StartAddress(); }

}  // namespace pc
