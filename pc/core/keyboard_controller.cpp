/*
 * Makes port 60h answer with the last scan code and 64h with a fixed status; writes are ignored.
 */
#include "pc/core/keyboard_controller.h"

namespace pc {

void KeyboardController::RegisterPorts(PortBus& bus) {
  bus.Register(kDataPort, kDataPort, [this](uint16_t) { return keyboard_.Port60(); },
               [](uint16_t, uint8_t) {});
  bus.Register(kStatusPort, kStatusPort, [](uint16_t) { return kStatus; },
               [](uint16_t, uint8_t) {});
}

}  // namespace pc
