// The DAC's data port 3C9h: three bytes an entry (red, green, blue), each
// access moving on one component; after entry 255's blue the index wraps to
// entry 0. Only the low six bits of a written byte are kept.
#include "pc/vga/vga.h"

namespace pc {

namespace {
constexpr uint16_t kDacBytes = 768;
}

uint8_t Vga::ReadDacData() {
  uint8_t v = dac_[dac_read_];
  dac_read_ = uint16_t((dac_read_ + 1) % kDacBytes);
  return v;
}

void Vga::WriteDacData(uint8_t value) {
  dac_[dac_write_] = value & 0x3F;
  dac_write_ = uint16_t((dac_write_ + 1) % kDacBytes);
}

}  // namespace pc
