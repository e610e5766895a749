/*
 * Streams 16-bit mono samples to a WAV file through POSIX calls. Open writes a 44-byte header for
 * zero data, Write appends little-endian samples after it and counts them in samples_, and Close
 * goes back to offset 0 to write the header again with the final sizes. A failed write sets
 * failed_, after which Write does nothing until the next Open.
 */
#include "host/sound_wav_writer.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace host {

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

void WavWriter::Fail(const std::string& why) {
  // The first failure is the one error() tells; later ones don't replace it.
  if (!failed_) error_ = why;
  failed_ = true;
}

bool WavWriter::Open(const std::string& path) {
  Close();
  failed_ = false;
  error_.clear();
  samples_ = 0;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    Fail(std::strerror(errno));
    return false;
  }
  if (::lseek(fd_, 0, SEEK_CUR) < 0) {
    Fail("a WAV file needs a seekable file (its header is written last)");
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  return WriteHeader(0);
}

bool WavWriter::WriteAll(const uint8_t* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd_, data, n);
    // A signal can interrupt write before any byte is out, so the same bytes are tried again.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      Fail(w < 0 ? std::strerror(errno) : "nothing written");
      return false;
    }
    data += w;
    n -= size_t(w);
  }
  return true;
}

bool WavWriter::WriteHeader(uint32_t data_bytes) {
  uint8_t h[kHeaderBytes];
  const uint16_t block_align = kChannels * kBitsPerSample / 8;
  std::copy_n("RIFF", 4, h);
  // The RIFF size leaves out its own first 8 bytes: 10 bytes of data give 36 + 10 = 46.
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
  // Writing the header from offset 0 leaves the file position at 44, where the first samples go
  // after Open.
  if (::lseek(fd_, 0, SEEK_SET) != 0) {
    Fail(std::strerror(errno));
    return false;
  }
  return WriteAll(h, kHeaderBytes);
}

void WavWriter::Write(const int16_t* samples, size_t count) {
  if (fd_ < 0 || failed_) return;
  uint8_t buf[4096];
  while (count > 0) {
    const size_t n = std::min(count, sizeof buf / 2);
    for (size_t i = 0; i < n; ++i) Put16(buf + 2 * i, uint16_t(samples[i]));
    // On a short write the data ends at the last whole sample written.
    off_t before = off_t(kHeaderBytes + samples_ * 2);
    if (!WriteAll(buf, 2 * n)) {
      // The file position tells how much got through: from 44 to 49 is 5 bytes, so 2 whole samples
      // count.
      off_t at = ::lseek(fd_, 0, SEEK_CUR);
      if (at > before) samples_ += uint64_t(at - before) / 2;
      return;
    }
    samples += n;
    count -= n;
    samples_ += n;
  }
}

bool WavWriter::Close() {
  // With nothing open this only reports, so Open and the destructor can call it at any time.
  if (fd_ < 0) return !failed_;
  // The RIFF size is the data plus 36 in 32 bits; the cap keeps that sum from wrapping.
  const uint64_t max_data = std::numeric_limits<uint32_t>::max() - (kHeaderBytes - 8);
  const uint64_t data_bytes = std::min<uint64_t>(samples_ * 2, max_data);
  bool ok = !failed_;
  bool was_failed = failed_;
  std::string first_error = error_;
  failed_ = false;  // the header for what was written is still written
  if (!WriteHeader(uint32_t(data_bytes))) ok = false;
  // Cuts off what lies past the counted data, such as half a sample from a short write.
  if (::ftruncate(fd_, off_t(kHeaderBytes + data_bytes)) != 0 && errno != EINVAL) ok = false;
  if (::close(fd_) != 0) {
    Fail(std::strerror(errno));
    ok = false;
  }
  if (was_failed) {
    failed_ = true;
    error_ = first_error;
  }
  fd_ = -1;
  return ok;
}

}  // namespace host
