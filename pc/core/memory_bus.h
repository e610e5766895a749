// The machine's own access to its memory: no cost, no poll tracking. Devices
// (the voice driver reading voice data, DOS loading a program) use it.
#pragma once

#include <cstdint>

namespace pc {

class MemoryBus {
 public:
  virtual uint8_t Peek(uint32_t linear) = 0;
  virtual void Poke(uint32_t linear, uint8_t value) = 0;
  // Size of conventional memory in bytes: voice data must lie below it.
  virtual uint32_t ConventionalSize() const = 0;

 protected:
  ~MemoryBus() = default;
};

}  // namespace pc
