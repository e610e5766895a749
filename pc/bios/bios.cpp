/*
 * Answers INT 10h and INT 16h for programs, with the screen state held partly in fields and partly
 * in the BIOS data area at 0400h, where programs can read it. Scan codes enter through
 * KeyboardInterrupt, which turns presses into words in buffer_; KeyboardService takes them out and
 * lets machine time run on while the buffer is empty.
 */
#include "pc/bios/bios.h"

#include "pc/core/exit_events.h"
#include "pc/bios/key_characters.h"
#include "pc/core/machine.h"

namespace pc {
namespace {

constexpr uint32_t kModeByte = 0x449;
constexpr uint32_t kColumns = 0x44A;
constexpr uint32_t kCursorPos = 0x450;  // column, row of page 0
constexpr size_t kBufferSize = 15;

}  // namespace

void Bios::Boot() {
  SetMode(3);
  buffer_.clear();
}

void Bios::SetMode(uint8_t mode) {
  if (mode == 0x13) {
    m_.vga().SetMode13();
  } else {
    m_.vga().SetMode3();
    // A number other than 0-3, 7 or 13h is kept as 3, so mode_ agrees with the text screen just
    // set.
    mode = (mode <= 3 || mode == 7) ? mode : 3;
    for (uint32_t i = 0; i < 80 * 25; ++i) {
      m_.Poke(0xB8000 + i * 2, ' ');
      m_.Poke(0xB8000 + i * 2 + 1, 0x07);
    }
  }
  mode_ = mode;
  cursor_shape_ = 0x0607;
  m_.Poke(kModeByte, mode);
  m_.Poke(kColumns, mode == 0x13 ? 40 : 80);
  m_.Poke(kCursorPos, 0);
  m_.Poke(kCursorPos + 1, 0);
}

void Bios::VideoService(Regs& r) {
  switch (r.ah()) {
    case 0x00:
      SetMode(uint8_t(r.al() & 0x7F));
      break;
    case 0x01:
      cursor_shape_ = r.cx;
      break;
    case 0x02:
      m_.Poke(kCursorPos, r.dl());
      m_.Poke(kCursorPos + 1, r.dh());
      break;
    case 0x03:
      r.set_dl(m_.Peek(kCursorPos));
      r.set_dh(m_.Peek(kCursorPos + 1));
      r.cx = cursor_shape_;
      break;
    case 0x0F:
      r.set_al(mode_);
      r.set_ah(mode_ == 0x13 ? 40 : 80);
      r.set_bh(0);
      break;
    case 0x1A:
      if (r.al() != 0x00) break;
      switch (m_.options().display) {
        case Display::kVga: r.set_al(0x1A), r.bx = 0x0008; break;
        case Display::kVgaMono: r.set_al(0x1A), r.bx = 0x0007; break;
        case Display::kEga: r.set_al(0x1A), r.bx = 0x0004; break;
        case Display::kMda: r.set_al(0x1A), r.bx = 0x0001; break;
        case Display::kNone: break;  // a BIOS without the function
      }
      break;
    default:
      break;
  }
}

void Bios::KeyboardInterrupt(uint8_t code) {
  if (code == 0xE0) {
    extended_ = true;
    return;
  }
  // The prefix counts for one code only, releases included, so it is cleared before releases are
  // dropped.
  bool extended = extended_;
  extended_ = false;
  if (code & 0x80) return;
  // E0h 53h gives the word 53E0h, while E0h 1Ch, the keypad Enter, gives 1C0Dh. A sixteenth
  // waiting key is dropped.
  uint8_t ascii = extended ? (code == 0x1C ? 0x0D : 0xE0) : KeyAscii(code);
  if (buffer_.size() < kBufferSize) buffer_.push_back(uint16_t((code << 8) | ascii));
}

void Bios::KeyboardService(Regs& r) {
  switch (r.ah()) {
    case 0x00:
    case 0x10:
      while (buffer_.empty()) {
        // With no code queued and no front end to bring one, this loop could not end, so the
        // machine stops.
        if (!m_.keyboard().Pending()) {
          if (!m_.frontend()) throw MachineStop{124, "the program waits for a key and none can come"};
          m_.frontend()->OnKeyWaitWithNothingToCome();
        }
        m_.IdleToNextEvent();
      }
      r.ax = buffer_.front();
      buffer_.pop_front();
      break;
    case 0x01:
    case 0x11:
      if (buffer_.empty()) {
        r.flags |= 0x0040;  // ZF: no key
      } else {
        r.flags &= uint16_t(~0x0040);
        r.ax = buffer_.front();
      }
      break;
    case 0x02:
      r.set_al(0);
      break;
    default:
      break;
  }
}

}  // namespace pc
