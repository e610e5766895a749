// Conventional memory as DOS manages it: a chain of memory control blocks
// (16-byte headers: 'M' or 'Z', owner PSP, size in paragraphs) in machine
// memory, first fit.
#pragma once

#include <cstdint>

namespace pc {

class MemoryBus;

class MemoryArena {
 public:
  static constexpr uint16_t kFirstBlock = 0x0700;  // below: vectors, BIOS data, DOS

  explicit MemoryArena(MemoryBus& memory) : mem_(memory) {}

  // Builds one free block from kFirstBlock to the top of conventional memory.
  void Reset(uint32_t top_paragraphs);
  // Returns the segment of a block of `paragraphs` owned by `owner`, or 0
  // (then `largest` holds the largest free block).
  uint16_t Allocate(uint16_t paragraphs, uint16_t owner, uint16_t& largest);
  bool Free(uint16_t segment);
  bool Resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest);
  void FreeOwnedBy(uint16_t owner);
  void SetOwner(uint16_t segment, uint16_t owner);
  uint16_t LargestFree();

 private:
  struct Header {
    uint8_t kind;
    uint16_t owner;
    uint16_t size;
  };
  Header Read(uint16_t mcb);
  void Write(uint16_t mcb, const Header& h);
  void Merge();

  MemoryBus& mem_;
};

}  // namespace pc
