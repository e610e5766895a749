// Voice data blocks (`VocBlock`): the blocks of the Creative
// Voice File format without its file header. A block is a type byte, a
// 24-bit little-endian body length and the body; the terminator is the
// type byte alone.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/core/memory_bus.h"
#include "pc/core/time.h"

namespace pc {

constexpr uint8_t kVocTerminator = 0;
constexpr uint8_t kVocSoundData = 1;  // time constant, pack byte, samples
constexpr uint8_t kVocRepeat = 6;     // 16-bit count
constexpr uint8_t kVocEndRepeat = 7;  // no body

constexpr uint32_t kVocHeaderSize = 4;          // type byte and 24-bit length
constexpr uint32_t kVocSoundDataPrefix = 2;     // time constant, pack byte
constexpr uint8_t kVocPackUnsigned8 = 0;        // the only packing played
constexpr uint16_t kVocEndlessRepeat = 0xFFFF;  // repeat count without end

// One sample of a sound data block lasts (256 - time constant) us: the rate
// is 1,000,000 / (256 - time constant) Hz, so a block's length in machine
// time is an exact whole number of nanoseconds.
constexpr Nanos VocSamplePeriod(uint8_t time_constant) {
  return Nanos(256 - time_constant) * 1000;
}

// A block header as read from machine memory.
struct VocBlockHeader {
  uint8_t type = 0;
  uint32_t length = 0;  // body bytes; 0 for the terminator
  uint32_t body = 0;    // linear address of the body
  uint32_t Next() const { return body + length; }
};

// Reads the block header at `linear`. Empty when the header or the body
// would run past the end of conventional memory; nothing past that end is
// read.
std::optional<VocBlockHeader> ReadVocBlockHeader(MemoryBus& memory, uint32_t linear);

}  // namespace pc
