// The voice driver's image: the format of the 3,072 bytes a program carries
// to far-call the machine's Sound Blaster driver. Data only, so that a
// program or a build tool can write the image: the header below at offset
// 0, every other byte zero. The machine runs its own driver for a far call
// whose target holds this header; it never executes the bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// The whole image.
inline constexpr size_t kDriverImageSize = 3072;

// Names the driver and its version: "KVDRV-SB8 1.00" and two zero bytes.
inline constexpr size_t kDriverHeaderSize = 16;
inline constexpr uint8_t kDriverHeader[kDriverHeaderSize] = {
    'K', 'V', 'D', 'R', 'V', '-', 'S', 'B', '8', ' ', '1', '.', '0', '0', 0, 0};

// What driver function 0 answers: major version in the high byte (1.00).
inline constexpr uint16_t kDriverVersion = 0x0100;

}  // namespace pc
