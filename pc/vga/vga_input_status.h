// The VGA's input status register 1 at 3DAh: bit 3 is set during the
// vertical retrace, and bit 0 follows it (no horizontal blanking toggles,
// so a poll of the retrace bit reads the same value until its edge).
#pragma once

#include <cstdint>
#include <functional>

#include "pc/core/port_bus.h"

namespace pc {

class VgaInputStatus {
 public:
  static constexpr uint16_t kPort = 0x3DA;

  // `in_retrace` tells, at the machine's present time, whether the
  // vertical retrace is on.
  explicit VgaInputStatus(std::function<bool()> in_retrace) : in_retrace_(std::move(in_retrace)) {}
  void RegisterPorts(PortBus& bus);

 private:
  std::function<bool()> in_retrace_;
};

}  // namespace pc
