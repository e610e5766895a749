// The keyboard as every program reads it: the keyboard interrupt masked at
// the interrupt controller, so port 60h holds the last scan code.
#pragma once

#include <cstdint>

inline constexpr uint8_t DelReleaseCode = 0xD3;
inline constexpr uint8_t SpacePressCode = 0x39;
inline constexpr uint8_t EscPressCode = 0x01;
inline constexpr uint8_t APressCode = 0x1E;

// One read of port 60h: whether it holds the release of Del.
bool DelReleased();

// IRQ1 at the first interrupt controller (port 21h bit 1).
void MaskKeyboardIrq();
void UnmaskKeyboardIrq();
