// The keyboard controller's ports: 60h holds the last scan code the
// keyboard sent, 64h the status (system flag set, input buffer empty).
#pragma once

#include <cstdint>

#include "pc/core/keyboard.h"
#include "pc/core/port_bus.h"

namespace pc {

class KeyboardController {
 public:
  static constexpr uint16_t kDataPort = 0x60;
  static constexpr uint16_t kStatusPort = 0x64;
  static constexpr uint8_t kStatus = 0x14;

  explicit KeyboardController(const Keyboard& keyboard) : keyboard_(keyboard) {}
  void RegisterPorts(PortBus& bus);

 private:
  const Keyboard& keyboard_;
};

}  // namespace pc
