/*
 * Decodes one block header, checking each range against the end of conventional memory before
 * reading it; the 64-bit sums keep addresses near 4 GB from wrapping.
 */
#include "pc/sound/voc_format.h"

namespace pc {

std::optional<VocBlockHeader> ReadVocBlockHeader(MemoryBus& memory, uint32_t linear) {
  const uint64_t end = memory.ConventionalSize();
  if (uint64_t(linear) + 1 > end) return std::nullopt;
  VocBlockHeader h;
  h.type = memory.Peek(linear);
  // Having no length field, a terminator may occupy the very last byte.
  if (h.type == kVocTerminator) {
    h.body = linear + 1;
    return h;
  }
  if (uint64_t(linear) + kVocHeaderSize > end) return std::nullopt;
  h.length = uint32_t(memory.Peek(linear + 1)) | uint32_t(memory.Peek(linear + 2)) << 8 |
             uint32_t(memory.Peek(linear + 3)) << 16;
  h.body = linear + kVocHeaderSize;
  if (uint64_t(h.body) + h.length > end) return std::nullopt;
  return h;
}

}  // namespace pc
