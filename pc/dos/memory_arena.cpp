/*
 * Hands out conventional memory by walking and rewriting a chain of headers that lives in machine
 * memory itself. A header at segment s covers paragraphs s+1 to s+size, so the next header is at
 * s+1+size and callers are given s+1. Owner 0 marks a free block and kind 'Z' ends a walk. Reset
 * must build the chain before anything walks it; Free and FreeOwnedBy join free neighbours again
 * through Merge.
 */
#include "pc/dos/memory_arena.h"

#include <algorithm>

#include "pc/core/memory_bus.h"

namespace pc {

MemoryArena::Header MemoryArena::Read(uint16_t mcb) {
  uint32_t a = uint32_t(mcb) << 4;
  return Header{mem_.Peek(a), uint16_t(mem_.Peek(a + 1) | (mem_.Peek(a + 2) << 8)),
                uint16_t(mem_.Peek(a + 3) | (mem_.Peek(a + 4) << 8))};
}

void MemoryArena::Write(uint16_t mcb, const Header& h) {
  uint32_t a = uint32_t(mcb) << 4;
  mem_.Poke(a, h.kind);
  mem_.Poke(a + 1, uint8_t(h.owner));
  mem_.Poke(a + 2, uint8_t(h.owner >> 8));
  mem_.Poke(a + 3, uint8_t(h.size));
  mem_.Poke(a + 4, uint8_t(h.size >> 8));
}

void MemoryArena::Reset(uint32_t top_paragraphs) {
  // One paragraph goes to the header itself: a top of 0xA000 gives a free block of 0x98FF
  // paragraphs at segment 0x0701.
  uint32_t size = top_paragraphs - kFirstBlock - 1;
  Write(kFirstBlock, Header{'Z', 0, uint16_t(std::min<uint32_t>(size, 0xFFFF))});
}

uint16_t MemoryArena::Allocate(uint16_t paragraphs, uint16_t owner, uint16_t& largest) {
  largest = 0;
  for (uint16_t mcb = kFirstBlock;;) {
    Header h = Read(mcb);
    if (h.owner == 0) {
      largest = std::max(largest, h.size);
      if (h.size >= paragraphs) {
        if (h.size > paragraphs) {
          uint16_t rest = uint16_t(mcb + 1 + paragraphs);
          // The remainder inherits the old kind, so splitting the last block passes 'Z' on. Taking
          // 0x10 of 0x100 paragraphs at header 0x0700 puts the new header at 0x0711 with 0xEF
          // paragraphs.
          Write(rest, Header{h.kind, 0, uint16_t(h.size - paragraphs - 1)});
          h.kind = 'M';
        }
        Write(mcb, Header{h.kind, owner, paragraphs});
        return uint16_t(mcb + 1);
      }
    }
    if (h.kind == 'Z') return 0;
    mcb = uint16_t(mcb + 1 + h.size);
  }
}

bool MemoryArena::Free(uint16_t segment) {
  uint16_t mcb = uint16_t(segment - 1);
  Header h = Read(mcb);
  if (h.kind != 'M' && h.kind != 'Z') return false;
  h.owner = 0;
  Write(mcb, h);
  Merge();
  return true;
}

void MemoryArena::SetOwner(uint16_t segment, uint16_t owner) {
  Header h = Read(uint16_t(segment - 1));
  h.owner = owner;
  Write(uint16_t(segment - 1), h);
}

bool MemoryArena::Resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
  uint16_t mcb = uint16_t(segment - 1);
  Header h = Read(mcb);
  // Joining free neighbours first means that one look at the next block finds the whole room for
  // growth.
  Merge();
  h = Read(mcb);
  uint32_t available = h.size;
  if (h.kind == 'M') {
    Header next = Read(uint16_t(mcb + 1 + h.size));
    // The absorbed header adds a paragraph: 0x10 followed by a free 0x20 makes 0x31 available.
    if (next.owner == 0) available += 1u + next.size;
  }
  if (paragraphs > available) {
    largest = uint16_t(std::min<uint32_t>(available, 0xFFFF));
    return false;
  }
  bool last = h.kind == 'Z';
  if (h.kind == 'M' && available > h.size) {
    Header next = Read(uint16_t(mcb + 1 + h.size));
    last = next.kind == 'Z';
  }
  if (available > paragraphs) {
    Write(uint16_t(mcb + 1 + paragraphs),
          Header{uint8_t(last ? 'Z' : 'M'), 0, uint16_t(available - paragraphs - 1)});
    Write(mcb, Header{'M', h.owner, paragraphs});
  } else {
    Write(mcb, Header{uint8_t(last ? 'Z' : 'M'), h.owner, paragraphs});
  }
  return true;
}

void MemoryArena::FreeOwnedBy(uint16_t owner) {
  for (uint16_t mcb = kFirstBlock;;) {
    Header h = Read(mcb);
    if (h.owner == owner) {
      h.owner = 0;
      Write(mcb, h);
    }
    if (h.kind == 'Z') break;
    mcb = uint16_t(mcb + 1 + h.size);
  }
  Merge();
}

uint16_t MemoryArena::LargestFree() {
  uint16_t largest = 0;
  // Owner 0 keeps this a pure query: even an exact fit is rewritten as the free block it was.
  Allocate(0xFFFF, 0, largest);
  return largest;
}

void MemoryArena::Merge() {
  for (uint16_t mcb = kFirstBlock;;) {
    Header h = Read(mcb);
    if (h.kind == 'Z') return;
    uint16_t next_mcb = uint16_t(mcb + 1 + h.size);
    Header next = Read(next_mcb);
    if (h.owner == 0 && next.owner == 0) {
      Write(mcb, Header{next.kind, 0, uint16_t(h.size + 1 + next.size)});
      // Stay on the same header, so that a run of three or more free blocks collapses into one.
      continue;
    }
    mcb = next_mcb;
  }
}

}  // namespace pc
