/*
 * Converts far pointers to and from single bytes in the mailbox segment. The high byte comes
 * first, against the processor's own word order, so a field cannot be moved as whole words.
 */
#include "kit/mailbox.h"

#include "pc/rt/dos.h"

namespace {
pc::FarPtr At(uint16_t offset) { return pc::FarPtr{Mailbox::Segment, offset}; }
}  // namespace

pc::FarPtr ReadMailboxPtr(uint16_t offset) {
  uint8_t seg_hi = dos::peekb(At(offset));
  uint8_t seg_lo = dos::peekb(At(uint16_t(offset + 1)));
  uint8_t off_hi = dos::peekb(At(uint16_t(offset + 2)));
  uint8_t off_lo = dos::peekb(At(uint16_t(offset + 3)));
  return pc::FarPtr{uint16_t(seg_hi << 8 | seg_lo), uint16_t(off_hi << 8 | off_lo)};
}

// {1234h, 016Ah} stored at FFF4h becomes 12 34 01 6A in FFF4h to FFF7h.
void WriteMailboxPtr(uint16_t offset, pc::FarPtr value) {
  dos::pokeb(At(offset), uint8_t(value.seg >> 8));
  dos::pokeb(At(uint16_t(offset + 1)), uint8_t(value.seg));
  dos::pokeb(At(uint16_t(offset + 2)), uint8_t(value.off >> 8));
  dos::pokeb(At(uint16_t(offset + 3)), uint8_t(value.off));
}

uint8_t ReadRunMarker() { return dos::peekb(At(Mailbox::RunMarker)); }

void WriteRunMarker(uint8_t marker) { dos::pokeb(At(Mailbox::RunMarker), marker); }
