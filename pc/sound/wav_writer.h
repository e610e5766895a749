// A RIFF WAVE file of the machine's sound: 48,000 Hz, 16-bit signed, mono.
// The runner writes one with --wav FILE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pc {

class WavWriter {
 public:
  static constexpr uint32_t kRate = 48000;

  WavWriter() = default;
  ~WavWriter();  // closes
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates the file (replacing one of that name) with an empty data chunk.
  bool Open(const std::string& path);
  bool is_open() const { return file_ != nullptr; }
  // Appends samples; usable as the sound system's sink.
  void Write(const int16_t* samples, size_t count);
  // Writes the chunk sizes and closes; false if any write failed.
  bool Close();

  uint64_t samples() const { return samples_; }

 private:
  bool WriteHeader(uint32_t data_bytes);

  FILE* file_ = nullptr;
  uint64_t samples_ = 0;
  bool failed_ = false;
};

}  // namespace pc
