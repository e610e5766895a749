// The I/O ports the programs program directly: the VGA's register groups,
// the keyboard controller's data port and the interrupt controller's mask.
#pragma once

#include <cstdint>

inline constexpr uint16_t SequencerIndexPort = 0x3C4;
inline constexpr uint16_t SequencerDataPort = 0x3C5;
inline constexpr uint16_t GraphicsIndexPort = 0x3CE;
inline constexpr uint16_t GraphicsDataPort = 0x3CF;
inline constexpr uint16_t CrtcIndexPort = 0x3D4;
inline constexpr uint16_t CrtcDataPort = 0x3D5;
inline constexpr uint16_t PelMaskPort = 0x3C6;
inline constexpr uint16_t DacReadIndexPort = 0x3C7;
inline constexpr uint16_t DacWriteIndexPort = 0x3C8;
inline constexpr uint16_t DacDataPort = 0x3C9;
inline constexpr uint16_t InputStatusPort = 0x3DA;
// Bit 3 of the input status: the vertical retrace is in progress.
inline constexpr uint8_t VerticalRetraceBit = 0x08;

inline constexpr uint16_t KeyboardDataPort = 0x60;
inline constexpr uint16_t PicMaskPort = 0x21;
