/*
 * Streams 16-bit samples to disk as they arrive, before their number is known. Open writes a
 * 44-byte header that claims no data, Write appends and counts, and Close goes back to the start
 * and rewrites the header with the real sizes. A failed write sets a flag that later calls to
 * Write don't clear, so Close can report it.
 */
#include "pc/sound/wav_writer.h"

#include <algorithm>
#include <limits>

namespace pc {

namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint16_t kChannels = 1;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint16_t kPcmFormat = 1;

void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  samples_ = 0;
  failed_ = !WriteHeader(0);
  return !failed_;
}

bool WavWriter::WriteHeader(uint32_t data_bytes) {
  uint8_t h[kHeaderBytes];
  const uint16_t block_align = kChannels * kBitsPerSample / 8;
  std::copy_n("RIFF", 4, h);
  // The RIFF size leaves out its own first 8 bytes: 960 bytes of data give 36 + 960 = 996.
  Put32(h + 4, kHeaderBytes - 8 + data_bytes);
  std::copy_n("WAVEfmt ", 8, h + 8);
  Put32(h + 16, 16);
  Put16(h + 20, kPcmFormat);
  Put16(h + 22, kChannels);
  Put32(h + 24, kRate);
  Put32(h + 28, kRate * block_align);
  Put16(h + 32, block_align);
  Put16(h + 34, kBitsPerSample);
  std::copy_n("data", 4, h + 36);
  Put32(h + 40, data_bytes);
  return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h, 1, kHeaderBytes, file_) == kHeaderBytes;
}

void WavWriter::Write(const int16_t* samples, size_t count) {
  if (!file_) return;
  uint8_t buf[4096];
  while (count > 0) {
    const size_t n = std::min(count, sizeof buf / 2);
    // Put16 stores the low byte first on any host, as WAVE requires: -2 becomes FE FF.
    for (size_t i = 0; i < n; ++i) Put16(buf + 2 * i, uint16_t(samples[i]));
    if (std::fwrite(buf, 2, n, file_) != n) failed_ = true;
    samples += n;
    count -= n;
    samples_ += n;
  }
}

bool WavWriter::Close() {
  if (!file_) return !failed_;
  // Keeps 36 + data_bytes within 32 bits, so an overlong recording gets capped sizes, not wrapped
  // ones.
  const uint64_t max_data = std::numeric_limits<uint32_t>::max() - (kHeaderBytes - 8);
  const uint32_t data_bytes = uint32_t(std::min<uint64_t>(samples_ * 2, max_data));
  if (!WriteHeader(data_bytes)) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace pc
