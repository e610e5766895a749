/*
 * Builds voice data by appending blocks to one byte vector. Looped and played-once voices share
 * the same sound block writer, so its length check covers both, and both end with a bare
 * terminator byte that has no length field.
 */
#include "tools/content/voice/voc_writer.h"

#include <stdexcept>

namespace content {
namespace {

constexpr uint8_t kTerminator = 0;
constexpr uint8_t kSoundData = 1;
constexpr uint8_t kRepeat = 6;
constexpr uint8_t kEndRepeat = 7;

// Writes the low 24 bits of length, so callers must stay within 0xFFFFFF. A length of 70,002
// (0x011172) goes out as 72 11 01.
void PutHeader(std::vector<uint8_t>& out, uint8_t type, uint32_t length) {
  out.push_back(type);
  out.push_back(static_cast<uint8_t>(length));
  out.push_back(static_cast<uint8_t>(length >> 8));
  out.push_back(static_cast<uint8_t>(length >> 16));
}

void PutSoundData(std::vector<uint8_t>& out, uint8_t time_constant, std::span<const uint8_t> samples) {
  // The body length also counts the time constant and the pack byte, hence the 2.
  if (samples.empty() || samples.size() + 2 > 0xFFFFFF) {
    throw std::invalid_argument("a sound block holds 1 to 16,777,213 samples");
  }
  PutHeader(out, kSoundData, static_cast<uint32_t>(samples.size() + 2));
  out.push_back(time_constant);
  out.push_back(0);  // pack byte: 8-bit unsigned, not packed
  out.insert(out.end(), samples.begin(), samples.end());
}

}  // namespace

std::vector<uint8_t> LoopedVoice(uint8_t time_constant, std::span<const uint8_t> samples) {
  std::vector<uint8_t> out;
  PutHeader(out, kRepeat, 2);
  out.push_back(0xFF);  // endless
  out.push_back(0xFF);
  PutSoundData(out, time_constant, samples);
  PutHeader(out, kEndRepeat, 0);
  out.push_back(kTerminator);
  return out;
}

std::vector<uint8_t> OnceVoice(uint8_t time_constant, std::span<const uint8_t> samples) {
  std::vector<uint8_t> out;
  PutSoundData(out, time_constant, samples);
  out.push_back(kTerminator);
  return out;
}

}  // namespace content
