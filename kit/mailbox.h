// The mailbox: 32 bytes at the top of the VGA's 64 KB window,
// A000:FFE0-A000:FFFF, through which a program hands the part it runs the
// far pointers it lends and the run marker. Every access is a single-byte
// load or store; a pointer field is stored segment first, each half high
// byte first.
#pragma once

#include <cstdint>

#include "pc/api/machine_interface.h"

// Field offsets in segment A000h.
namespace Mailbox {
inline constexpr uint16_t Segment = 0xA000;
inline constexpr uint16_t PalettePtr = 0xFFE0;
inline constexpr uint16_t VoiceDriverPtr = 0xFFF0;
inline constexpr uint16_t VoiceStatusPtr = 0xFFF4;
inline constexpr uint16_t SamplePtr = 0xFFF8;
inline constexpr uint16_t RunMarker = 0xFFFF;
}  // namespace Mailbox

// Run markers: before every run but the closing run of the intro program,
// and before that closing run. Any other value (0 after a BIOS mode set)
// means the program was not started by the show.
inline constexpr uint8_t NormalRunMarker = 0x4B;
inline constexpr uint8_t ClosingRunMarker = 0x56;
static_assert(NormalRunMarker != ClosingRunMarker && NormalRunMarker != 0 && ClosingRunMarker != 0);

// The pointer field at `offset`: four byte reads at increasing addresses.
pc::FarPtr ReadMailboxPtr(uint16_t offset);
// Stores a pointer field: four byte writes at increasing addresses.
void WriteMailboxPtr(uint16_t offset, pc::FarPtr value);

uint8_t ReadRunMarker();
void WriteRunMarker(uint8_t marker);
