// The I/O port space: each device registers read and write handlers for
// its own ports; the machine only dispatches. Ports nobody claims read
// FFh and ignore writes, as an empty ISA bus does.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace pc {

class PortBus {
 public:
  using Reader = std::function<uint8_t(uint16_t port)>;
  using Writer = std::function<void(uint16_t port, uint8_t value)>;

  // Claims ports first..last. A read that changes the device's state (an
  // auto-incrementing data port) is never taken for a poll.
  void Register(uint16_t first, uint16_t last, Reader reader, Writer writer,
                bool reads_change_state = false) {
    devices_.push_back(Device{std::move(reader), std::move(writer), reads_change_state});
    for (uint32_t p = first; p <= last; ++p) owner_[p] = uint8_t(devices_.size());
  }

  uint8_t Read(uint16_t port) const {
    const Device* d = Owner(port);
    return d && d->reader ? d->reader(port) : 0xFF;
  }
  void Write(uint16_t port, uint8_t value) const {
    const Device* d = Owner(port);
    if (d && d->writer) d->writer(port, value);
  }
  bool ReadChangesState(uint16_t port) const {
    const Device* d = Owner(port);
    return d && d->reads_change_state;
  }

 private:
  struct Device {
    Reader reader;
    Writer writer;
    bool reads_change_state;
  };
  const Device* Owner(uint16_t port) const {
    uint8_t i = owner_[port];
    return i ? &devices_[i - 1] : nullptr;
  }

  std::vector<Device> devices_;
  std::array<uint8_t, 0x10000> owner_{};  // device index + 1, 0: nobody
};

}  // namespace pc
