// VGA register writes the part programs share: the display start and the
// hand-back of the screen in the mode-13h registers at a part's exit.
#pragma once

#include <cstdint>

// One register of the sequencer (3C4h), the graphics controller (3CEh) or
// the CRT controller (3D4h), set by one 16-bit write of value * 256 + index
// to the index port.
void WriteSequencer(uint8_t index, uint8_t value);
void WriteGraphicsController(uint8_t index, uint8_t value);
void WriteCrtc(uint8_t index, uint8_t value);

// The CRTC start address: four byte writes, high byte (0Ch) before low
// byte (0Dh). No retrace wait.
void SetStartAddress(uint16_t address);

// Back to a chained 320x200 screen of colour 0 without a BIOS mode set:
// ClearVideoBelowRunMarker, SetMode13Registers, ClearLineCompare,
// SetStartAddress(0). The DAC, Read Map Select and CRTC 07h/09h stay as
// they are.
void RestoreMode13();

// Map mask := all planes, then 0 into A000:0000-A000:FFFE one byte at a
// time, ascending, in the layout in force; A000:FFFF (the run marker)
// keeps its byte.
void ClearVideoBelowRunMarker();
// Chain-4 on, graphics at A000h, doubleword addressing, mode control A3h,
// 320-byte rows.
void SetMode13Registers();
// CRTC line compare (18h) := 0.
void ClearLineCompare();
