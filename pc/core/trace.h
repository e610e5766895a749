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
  // Flushes and closes; false if any line could not be written (error()
  // says why). Recording stops at the first failure.
  bool Close();
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

 private:
  void Put(const char* line, int n);

  FILE* file_ = nullptr;
  bool failed_ = false;
  std::string error_;
};

// `s` as a JSON string literal, quotes included: every byte that is not
// printable ASCII, and '"' and '\', escaped.
std::string JsonString(const std::string& s);

uint32_t Crc32(const uint8_t* data, size_t n);

}  // namespace pc
