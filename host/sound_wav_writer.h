// A RIFF WAVE file of the machine's sound: 48,000 Hz, 16-bit signed, mono.
// The runner writes one with --wav FILE. The header always tells the
// samples that reached the file: a write that fails (a full disk) ends the
// data there, and Close writes the header for what was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

class WavWriter {
 public:
  static constexpr uint32_t kRate = 48000;

  WavWriter() = default;
  ~WavWriter();  // closes
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates the file (replacing one of that name) with an empty data chunk.
  // The file must be seekable (its header is written last).
  bool Open(const std::string& path);
  bool is_open() const { return fd_ >= 0; }
  // Appends samples; usable as the sound system's sink.
  void Write(const int16_t* samples, size_t count);
  // Writes the chunk sizes and closes; false if any write failed.
  bool Close();
  // Why Open, Write or Close failed.
  const std::string& error() const { return error_; }

  uint64_t samples() const { return samples_; }

 private:
  bool WriteAll(const uint8_t* data, size_t n);
  bool WriteHeader(uint32_t data_bytes);
  void Fail(const std::string& why);

  int fd_ = -1;
  uint64_t samples_ = 0;  // samples in the file
  bool failed_ = false;
  std::string error_;
};

}  // namespace host
