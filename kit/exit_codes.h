// The exit codes that pass between the programs of the show.
#pragma once

#include <cstdint>

// Stops the whole show.
inline constexpr uint8_t QuitExitCode = 211;
// A part ended normally.
inline constexpr uint8_t PartDoneExitCode = 77;
// The loader's and the intro program's normal end, and the end after most
// fatal messages.
inline constexpr uint8_t PlainExitCode = 0;
