/*
 * Puts the interrupt mask on the port bus, where programs read and write it.
 */
#include "pc/core/interrupt_controller.h"

namespace pc {

void InterruptController::RegisterPorts(PortBus& bus) {
  bus.Register(kMaskPort, kMaskPort, [this](uint16_t) { return mask_; },
               [this](uint16_t, uint8_t value) { mask_ = value; });
}

}  // namespace pc
