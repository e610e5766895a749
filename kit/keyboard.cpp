/*
 * Polls the keyboard's data port and switches its interrupt by read-modify-write of the
 * controller's mask, which leaves the other interrupt lines as they were.
 */
#include "kit/keyboard.h"

#include "kit/ports.h"
#include "pc/rt/dos.h"

namespace {
constexpr uint8_t kKeyboardIrqBit = 0x02;
}  // namespace

bool DelReleased() { return dos::inportb(KeyboardDataPort) == DelReleaseCode; }

void MaskKeyboardIrq() {
  dos::outportb(PicMaskPort, uint8_t(dos::inportb(PicMaskPort) | kKeyboardIrqBit));
}

void UnmaskKeyboardIrq() {
  dos::outportb(PicMaskPort, uint8_t(dos::inportb(PicMaskPort) & ~kKeyboardIrqBit));
}
