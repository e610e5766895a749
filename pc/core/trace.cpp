#include "pc/core/trace.h"

#include <zlib.h>

namespace pc {

Trace::~Trace() {
  if (file_) std::fclose(file_);
}

bool Trace::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void Trace::Line(const std::string& json) {
  if (!file_) return;
  std::fputs(json.c_str(), file_);
  std::fputc('\n', file_);
}

void Trace::Frame(uint64_t frame, uint16_t start, uint16_t lc, uint32_t screen, uint32_t dac) {
  if (!file_) return;
  std::fprintf(file_, "{\"frame\":%llu,\"start\":%u,\"lc\":%u,\"screen\":%u,\"dac\":%u}\n",
               (unsigned long long)frame, start, lc, screen, dac);
}

void Trace::Exec(const std::string& file) {
  if (file_) std::fprintf(file_, "{\"exec\":\"%s\"}\n", file.c_str());
}

void Trace::Exit(const std::string& file, int code) {
  if (file_) std::fprintf(file_, "{\"exit\":\"%s\",\"code\":%d}\n", file.c_str(), code);
}

void Trace::Voice(uint16_t fn, uint16_t ax, uint16_t es, uint16_t di, uint16_t result) {
  if (file_)
    std::fprintf(file_, "{\"voice\":%u,\"ax\":%u,\"es\":%u,\"di\":%u,\"result\":%u}\n", fn, ax,
                 es, di, result);
}

void Trace::Key(uint8_t code) {
  if (file_) std::fprintf(file_, "{\"key\":\"%02X\"}\n", code);
}

uint32_t Crc32(const uint8_t* data, size_t n) {
  return uint32_t(crc32(crc32(0L, Z_NULL, 0), data, uInt(n)));
}

}  // namespace pc
