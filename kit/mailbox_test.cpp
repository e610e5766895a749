// The mailbox's byte layout: pointers segment first, each half high byte
// first, single bytes at increasing addresses; reserved bytes untouched.
#include "kit/mailbox.h"

#include <gtest/gtest.h>

#include "kit/test_program.h"
#include "pc/rt/dos.h"

namespace {

TEST(Mailbox, PointerFieldsAndRunMarker) {
  pc::Machine m(pc::MachineOptions{});
  pc::FarPtr status, driver, palette, sample;
  uint8_t marker = 0;
  RunProgram(m, [&] {
    dos::Regs r;
    // The mode set makes the window at A000h one flat byte array, so the fields can be checked at
    // consecutive addresses.
    r.ax = 0x0013;
    dos::intr(0x10, r);
    // The filler makes a stray write visible, even one of 00h. The counter is 32 bits wide because
    // a 16-bit one could never pass FFFFh and end the loop.
    for (uint32_t a = 0xFFE0; a <= 0xFFFF; ++a) m.Poke(0xA0000 + a, 0xAA);
    WriteMailboxPtr(Mailbox::PalettePtr, {0x5678, 0x9ABC});
    WriteMailboxPtr(Mailbox::VoiceDriverPtr, {0x0102, 0x0304});
    WriteMailboxPtr(Mailbox::VoiceStatusPtr, {0x1234, 0x016A});
    WriteMailboxPtr(Mailbox::SamplePtr, {0xFEDC, 0x0000});
    WriteRunMarker(NormalRunMarker);
    palette = ReadMailboxPtr(Mailbox::PalettePtr);
    driver = ReadMailboxPtr(Mailbox::VoiceDriverPtr);
    status = ReadMailboxPtr(Mailbox::VoiceStatusPtr);
    sample = ReadMailboxPtr(Mailbox::SamplePtr);
    marker = ReadRunMarker();
  });
  uint8_t want[32] = {0x56, 0x78, 0x9A, 0xBC, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
                      0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x01, 0x02, 0x03, 0x04, 0x12, 0x34,
                      0x01, 0x6A, 0xFE, 0xDC, 0x00, 0x00, 0xAA, 0xAA, 0xAA, NormalRunMarker};
  // Peek looks at the memory itself, so a byte order that is wrong in the same way in both the
  // reader and the writer cannot cancel out.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(m.Peek(0xAFFE0 + uint32_t(i)), want[i]) << "byte " << i;
  EXPECT_EQ(palette, (pc::FarPtr{0x5678, 0x9ABC}));
  EXPECT_EQ(driver, (pc::FarPtr{0x0102, 0x0304}));
  EXPECT_EQ(status, (pc::FarPtr{0x1234, 0x016A}));
  EXPECT_EQ(sample, (pc::FarPtr{0xFEDC, 0x0000}));
  EXPECT_EQ(marker, NormalRunMarker);
}

}  // namespace
