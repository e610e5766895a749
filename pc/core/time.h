// Machine time: one 64-bit count of nanoseconds that only the machine advances.
#pragma once

#include <cstdint>
#include <limits>

namespace pc {

using Nanos = uint64_t;

constexpr Nanos kNever = std::numeric_limits<Nanos>::max();

// What the programs' work costs in machine time.
constexpr Nanos kPortAccessCost = 1000;   // 1 us a port access
constexpr Nanos kVideoByteCost = 250;     // 0.25 us a byte through A000h (ISA VGA)

// The VGA's 70 Hz timing: 449 scan lines of 31.778 us; the vertical sync
// takes two scan lines; the first displayed line follows 37 lines after the
// sync began.
constexpr Nanos kScanLine = 31778;
constexpr int kLinesPerFrame = 449;
constexpr Nanos kFrame = kScanLine * kLinesPerFrame;  // 14.268 ms, 70.086 Hz
constexpr int kSyncLines = 2;
constexpr int kDisplayStartLine = 37;
// The picture is built as the beam draws it: every band of 8 rows (16 scan
// lines) is taken when the beam has drawn it, so a program may still draw
// into rows below the beam, as on the card. The frame is complete 400 lines
// after the display start.
constexpr int kDisplayedLines = 400;
constexpr int kRowsPerBand = 8;

}  // namespace pc
