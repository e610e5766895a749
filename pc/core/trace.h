// The machine's trace: one JSON object a line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace pc {

class Trace {
 public:
  ~Trace();
  bool Open(const std::string& path);
  bool enabled() const { return file_ != nullptr; }
  void Frame(uint64_t frame, uint16_t start, uint16_t lc, uint32_t screen, uint32_t dac);
  void Exec(const std::string& file);
  void Exit(const std::string& file, int code);
  void Voice(uint16_t fn, uint16_t ax, uint16_t es, uint16_t di, uint16_t result);
  void Key(uint8_t code);
  void Line(const std::string& json);

 private:
  FILE* file_ = nullptr;
};

uint32_t Crc32(const uint8_t* data, size_t n);

}  // namespace pc
