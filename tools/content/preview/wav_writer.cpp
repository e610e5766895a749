/*
 * Writes a RIFF header and then the raw 8-bit samples, with sizes worked out beforehand so the
 * stream never seeks back.
 */
#include "tools/content/preview/wav_writer.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace content {
namespace {

// Shifting out the low byte first gives the little-endian order RIFF needs on any host.
void Put32(std::ofstream& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Put16(std::ofstream& out, uint16_t v) {
  out.put(static_cast<char>(v & 0xFF));
  out.put(static_cast<char>(v >> 8));
}

}  // namespace

void WriteWav(const std::string& path, std::span<const uint8_t> samples, double rate) {
  std::ofstream out(path, std::ios::binary);
  if (!out) throw std::runtime_error(path + ": cannot write");
  const uint32_t n = static_cast<uint32_t>(samples.size());
  const uint32_t hz = static_cast<uint32_t>(std::lround(rate));
  out.write("RIFF", 4);
  // Counts what follows this field: 36 header bytes, the data and its pad byte. For n = 5 that is
  // 42, while the data chunk still says 5.
  Put32(out, 36 + n + (n & 1));
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, hz);
  Put32(out, hz);  // bytes per second
  Put16(out, 1);   // block align
  Put16(out, 8);   // bits per sample
  out.write("data", 4);
  Put32(out, n);
  out.write(reinterpret_cast<const char*>(samples.data()), n);
  if (n & 1) out.put(0);
}

}  // namespace content
