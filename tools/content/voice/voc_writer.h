// Voice data in the driver's block format, without a file header: each block
// is a type byte, a 24-bit little-endian body length and the body.
//
// A looped voice is VocRepeat FFFFh, one VocSoundData, VocEndRepeat and the
// VocTerminator: n + 17 bytes for n samples. A played-once voice is one
// VocSoundData and the VocTerminator: n + 7 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace content {

// Unsigned 8-bit mono samples; 80h is silence.
std::vector<uint8_t> LoopedVoice(uint8_t time_constant, std::span<const uint8_t> samples);
std::vector<uint8_t> OnceVoice(uint8_t time_constant, std::span<const uint8_t> samples);

// The bytes LoopedVoice and OnceVoice make for n samples.
constexpr uint32_t LoopedVoiceSize(uint32_t samples) { return samples + 17; }
constexpr uint32_t OnceVoiceSize(uint32_t samples) { return samples + 7; }

}  // namespace content
