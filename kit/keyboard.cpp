#include "kit/keyboard.h"

#include "pc/rt/dos.h"

namespace {
constexpr uint16_t kKeyboardDataPort = 0x60;
constexpr uint16_t kPicMaskPort = 0x21;
constexpr uint8_t kKeyboardIrqBit = 0x02;
}  // namespace

bool DelReleased() { return dos::inportb(kKeyboardDataPort) == DelReleaseCode; }

void MaskKeyboardIrq() {
  dos::outportb(kPicMaskPort, uint8_t(dos::inportb(kPicMaskPort) | kKeyboardIrqBit));
}

void UnmaskKeyboardIrq() {
  dos::outportb(kPicMaskPort, uint8_t(dos::inportb(kPicMaskPort) & ~kKeyboardIrqBit));
}
