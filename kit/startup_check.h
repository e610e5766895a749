// A part program's start-up interlock: it runs only in BIOS mode 13h with
// the normal run marker in the mailbox, and copies the far pointers that
// the mailbox lends it. Otherwise it reports that it must be started by
// the loader and ends.
#pragma once

#include "pc/api/machine_interface.h"

// The part's copies of the mailbox pointers, valid for its whole run.
extern pc::FarPtr VoiceDriverPtr;
extern pc::FarPtr VoiceStatusPtr;
extern pc::FarPtr PalettePtr;

// How a program words its refusal and what it does when standard output
// cannot be written.
struct NotLoadedVariant {
  bool fourth_line_ends_with_then;
  // A failed write ends the program with the write error's code (101 on a
  // full disk); otherwise the failure is ignored and the exit code is 0.
  bool write_error_is_exit_code;
};

inline constexpr NotLoadedVariant IntroNotLoaded{true, true};
inline constexpr NotLoadedVariant FirstPartNotLoaded{true, false};
inline constexpr NotLoadedVariant SecondPartNotLoaded{false, true};
inline constexpr NotLoadedVariant LogoPrepNotLoaded{true, true};
inline constexpr NotLoadedVariant FinalPartNotLoaded{true, false};

// The mode test, the run marker test, then VoiceDriverPtr, VoiceStatusPtr
// and PalettePtr from the mailbox. Writes no VGA register; reads through
// whatever read settings the previous program left.
void CheckMailbox(NotLoadedVariant variant);

// The steps of the check, for the programs' own forms of it.
void RequireVideoMode13(NotLoadedVariant variant);
void RequireNormalRunMarker(NotLoadedVariant variant);
void CopyMailboxPointers();

// Writes the refusal to DOS standard output and ends the program with
// PlainExitCode (or the write error's code, see NotLoadedVariant).
[[noreturn]] void ReportNotLoaded(NotLoadedVariant variant);
