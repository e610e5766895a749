// The interrupt controller as programs see it: the mask register at port
// 21h (bit n set: IRQ n masked).
#pragma once

#include <cstdint>

#include "pc/core/port_bus.h"

namespace pc {

class InterruptController {
 public:
  static constexpr uint16_t kMaskPort = 0x21;
  static constexpr uint8_t kDosPromptMask = 0xB8;  // IRQ1 unmasked at the DOS prompt

  void RegisterPorts(PortBus& bus);
  uint8_t mask() const { return mask_; }
  bool Masked(int irq) const { return mask_ & (1u << irq); }

 private:
  uint8_t mask_ = kDosPromptMask;
};

}  // namespace pc
