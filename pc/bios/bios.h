// The BIOS: video service INT 10h (modes 3 and 13h, cursor, display
// combination) and keyboard service INT 16h over the keyboard interrupt's
// buffer.
#pragma once

#include <cstdint>
#include <deque>

#include "pc/api/machine_interface.h"

namespace pc {

class Machine;

class Bios {
 public:
  explicit Bios(Machine& machine) : m_(machine) {}

  void Boot();
  void VideoService(Regs& r);
  void KeyboardService(Regs& r);
  // IRQ1: the BIOS keyboard interrupt reads a scan code.
  void KeyboardInterrupt(uint8_t code);

  uint8_t Mode() const { return mode_; }
  bool TextMode() const { return mode_ <= 3 || mode_ == 7; }
  bool CursorVisible() const { return !(cursor_shape_ & 0x2000); }
  uint16_t CursorShape() const { return cursor_shape_; }
  void SetMode(uint8_t mode);

 private:
  Machine& m_;
  uint8_t mode_ = 3;
  uint16_t cursor_shape_ = 0x0607;
  bool extended_ = false;
  std::deque<uint16_t> buffer_;  // scan code << 8 | character
};

}  // namespace pc
