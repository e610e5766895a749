// The BIOS mode sets (INT 10h AH=00h): the standard VGA register tables of
// mode 13h and mode 3, all four planes cleared, the DAC loaded with the
// mode's default palette and the pel mask at FFh. The machine boots in
// mode 3.
#include <cstring>

#include "pc/vga/vga.h"

namespace pc {

namespace {

constexpr uint8_t kMode13Seq[5] = {0x03, 0x01, 0x0F, 0x00, 0x0E};
constexpr uint8_t kMode13Gc[9] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF};
constexpr uint8_t kMode13Crtc[25] = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00,
                                     0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E,
                                     0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF};
constexpr uint8_t kMode13Misc = 0x63;

constexpr uint8_t kMode3Seq[5] = {0x03, 0x00, 0x03, 0x00, 0x02};
constexpr uint8_t kMode3Gc[9] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF};
constexpr uint8_t kMode3Crtc[25] = {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00,
                                    0x4F, 0x0D, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E,
                                    0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};
constexpr uint8_t kMode3Misc = 0x67;

void Set(std::array<uint8_t, 768>& dac, int entry, uint8_t r, uint8_t g, uint8_t b) {
  dac[entry * 3] = r;
  dac[entry * 3 + 1] = g;
  dac[entry * 3 + 2] = b;
}

// The 16 colours of the CGA/EGA text palette (brown's green is 15h).
void SetSixteenColours(std::array<uint8_t, 768>& dac) {
  for (int i = 0; i < 16; ++i) {
    uint8_t lo = (i & 8) ? 0x15 : 0x00;
    uint8_t hi = uint8_t(lo + 0x2A);
    uint8_t r = (i & 4) ? hi : lo, g = (i & 2) ? hi : lo, b = (i & 1) ? hi : lo;
    if (i == 6) g = 0x15;
    Set(dac, i, r, g, b);
  }
}

// The VGA BIOS's default 256-colour palette: the 16 colours, 16 greys, then
// nine hue circles of 24 entries (three values times three saturations), each
// built from five levels, and 8 black entries.
std::array<uint8_t, 768> Mode13Palette() {
  std::array<uint8_t, 768> dac{};
  SetSixteenColours(dac);
  constexpr uint8_t kGreys[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                  0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
  for (int i = 0; i < 16; ++i) Set(dac, 16 + i, kGreys[i], kGreys[i], kGreys[i]);
  constexpr uint8_t kLevels[9][5] = {
      {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F},
      {0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
      {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10}};
  // The circle, blue to magenta to red to yellow to green to cyan: each
  // component as a level 0..4 over the 24 steps.
  auto rising = [](int k) { return k; };        // 0,1,2,3 over a quarter step
  auto falling = [](int k) { return 4 - k; };   // 4,3,2,1
  int entry = 32;
  for (const auto& lv : kLevels) {
    for (int step = 0; step < 24; ++step) {
      int seg = step / 4, k = step % 4;
      int r = 0, g = 0, b = 0;
      switch (seg) {
        case 0: r = rising(k); g = 0; b = 4; break;   // blue -> magenta
        case 1: r = 4; g = 0; b = falling(k); break;  // magenta -> red
        case 2: r = 4; g = rising(k); b = 0; break;   // red -> yellow
        case 3: r = falling(k); g = 4; b = 0; break;  // yellow -> green
        case 4: r = 0; g = 4; b = rising(k); break;   // green -> cyan
        case 5: r = 0; g = falling(k); b = 4; break;  // cyan -> blue
      }
      Set(dac, entry++, lv[r], lv[g], lv[b]);
    }
  }
  return dac;  // 248-255 stay black
}

// Mode 3: the 64 colours of the EGA (bits 0-2 high intensity b,g,r at 2Ah,
// bits 3-5 low intensity at 15h), the rest black.
std::array<uint8_t, 768> Mode3Palette() {
  std::array<uint8_t, 768> dac{};
  for (int i = 0; i < 64; ++i) {
    auto c = [i](int hi_bit, int lo_bit) {
      return uint8_t(((i >> hi_bit) & 1) * 0x2A + ((i >> lo_bit) & 1) * 0x15);
    };
    Set(dac, i, c(2, 5), c(1, 4), c(0, 3));
  }
  return dac;
}

}  // namespace

Vga::Vga() { SetMode3(); }

void Vga::LoadMode(const uint8_t* seq, const uint8_t* gc, const uint8_t* crtc, uint8_t misc) {
  seq_.fill(0);
  gc_.fill(0);
  crtc_.fill(0);
  std::memcpy(seq_.data(), seq, 5);
  std::memcpy(gc_.data(), gc, 9);
  std::memcpy(crtc_.data(), crtc, 25);
  misc_output_ = misc;
  for (auto& plane : planes_) plane.fill(0);
  dac_mask_ = 0xFF;
  dac_write_ = dac_read_ = 0;
  dac_reading_ = false;
  // A mode set takes longer than a frame: the new start address is in force.
  LatchStartAddress();
}

void Vga::SetMode13() {
  LoadMode(kMode13Seq, kMode13Gc, kMode13Crtc, kMode13Misc);
  dac_ = Mode13Palette();
}

void Vga::SetMode3() {
  LoadMode(kMode3Seq, kMode3Gc, kMode3Crtc, kMode3Misc);
  dac_ = Mode3Palette();
}

}  // namespace pc
