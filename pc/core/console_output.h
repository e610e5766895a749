// Where DOS's console output goes (INT 21h AH=02h, 09h, and writes to
// handles 1 and 2): a sink the runner provides. Without one the output is
// dropped.
#pragma once

#include <cstddef>
#include <string>

namespace pc {

class ConsoleOutput {
 public:
  virtual ~ConsoleOutput() = default;
  // Returns how many bytes were taken; fewer means the device is full.
  virtual size_t Write(const char* data, size_t n) = 0;
};

// Collects the output in a string (tests).
class StringConsole final : public ConsoleOutput {
 public:
  size_t Write(const char* data, size_t n) override {
    text.append(data, n);
    return n;
  }
  std::string text;
};

}  // namespace pc
