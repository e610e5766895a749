#include "pc/vga/vga_input_status.h"

namespace pc {

void VgaInputStatus::RegisterPorts(PortBus& bus) {
  // Writing 3DAh (feature control in colour modes) is accepted and ignored.
  bus.Register(kPort, kPort, [this](uint16_t) { return uint8_t(in_retrace_() ? 0x09 : 0x00); },
               [](uint16_t, uint8_t) {});
}

}  // namespace pc
