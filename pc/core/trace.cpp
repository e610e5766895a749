/*
 * Writes the machine's trace to a host file as JSON text, and supplies the string escaping and a
 * CRC-32. With no file open, the event methods return at once; otherwise they format one line and
 * hand it to Put. The first failure is kept and stops further writing, and Close reports it.
 */
#include "pc/core/trace.h"

#include <libdeflate.h>

#include <cerrno>
#include <cstring>

namespace pc {

Trace::~Trace() {
  if (file_) std::fclose(file_);
}

bool Trace::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    failed_ = true;
    error_ = std::strerror(errno);
  }
  return file_ != nullptr;
}

// `n` is snprintf's result or a string's length, so a negative value means formatting failed. The
// fixed buffers hold their longest lines, so snprintf's count never runs past them.
void Trace::Put(const char* line, int n) {
  if (!file_ || failed_) return;
  if (n < 0 || std::fwrite(line, 1, size_t(n), file_) != size_t(n)) {
    failed_ = true;
    error_ = std::strerror(errno);
  }
}

bool Trace::Close() {
  if (!file_) return !failed_;
  // Flushing first brings out write errors still hidden in stdio's buffer, such as a full disk. An
  // earlier error keeps its text.
  if (std::fflush(file_) != 0 && !failed_) {
    failed_ = true;
    error_ = std::strerror(errno);
  }
  if (std::fclose(file_) != 0 && !failed_) {
    failed_ = true;
    error_ = std::strerror(errno);
  }
  // Null keeps the destructor from closing the file twice.
  file_ = nullptr;
  return !failed_;
}

void Trace::Frame(uint64_t frame, uint16_t start, uint16_t lc, uint32_t screen, uint32_t dac) {
  if (!file_) return;
  char line[160];
  Put(line, std::snprintf(line, sizeof line,
                          "{\"frame\":%llu,\"start\":%u,\"lc\":%u,\"screen\":%u,\"dac\":%u}\n",
                          (unsigned long long)frame, start, lc, screen, dac));
}

void Trace::Exec(const std::string& file) {
  if (!file_) return;
  std::string line = "{\"exec\":" + JsonString(file) + "}\n";
  Put(line.data(), int(line.size()));
}

void Trace::Exit(const std::string& file, int code) {
  if (!file_) return;
  std::string line = "{\"exit\":" + JsonString(file) + ",\"code\":" + std::to_string(code) + "}\n";
  Put(line.data(), int(line.size()));
}

void Trace::Voice(uint16_t fn, uint16_t ax, uint16_t es, uint16_t di, uint16_t result) {
  if (!file_) return;
  char line[160];
  Put(line, std::snprintf(line, sizeof line,
                          "{\"voice\":%u,\"ax\":%u,\"es\":%u,\"di\":%u,\"result\":%u}\n", fn, ax,
                          es, di, result));
}

void Trace::Key(uint8_t code) {
  if (!file_) return;
  char line[32];
  Put(line, std::snprintf(line, sizeof line, "{\"key\":\"%02X\"}\n", code));
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

uint32_t Crc32(const uint8_t* data, size_t n) {
  return libdeflate_crc32(0, data, n);
}

}  // namespace pc
