// DOS services a program calls by INT 21h: running a program file, files,
// the directory search and memory blocks. Each is one INT 21h call with the
// registers DOS expects; each returns 0 or the DOS error code (AX with the
// carry flag set).
#pragma once

#include <cstdint>

#include "pc/api/machine_interface.h"

namespace dos {

using pc::FarPtr;

// AX=4B00h: loads and runs the NUL-terminated file name with the Exec
// parameter block (environment segment, command tail, two FCBs) and returns
// when the child has ended.
uint16_t Exec(FarPtr file_name, FarPtr param_block);
// AH=4Dh: the ended child's word: termination type in the high byte, exit
// code in the low byte.
uint16_t ChildExitWord();

// Access modes of Open (AL of AH=3Dh).
inline constexpr uint8_t OpenReadOnly = 0;
inline constexpr uint8_t OpenWriteOnly = 1;
inline constexpr uint8_t OpenReadWrite = 2;

// AH=3Dh: opens the NUL-terminated file name; `handle` is set on success.
uint16_t Open(FarPtr file_name, uint8_t access, uint16_t& handle);
// AH=3Fh: reads up to `count` bytes into `buffer`; `bytes_read` is set on
// success (fewer at the end of the file).
uint16_t Read(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t& bytes_read);
// AH=3Eh.
uint16_t Close(uint16_t handle);

// AH=1Ah: the disk transfer area that FindFirst and FindNext fill.
void SetDta(FarPtr dta);
// AH=4Eh / 4Fh: the first and the next directory entry matching the
// NUL-terminated pattern with the attribute mask in CX.
uint16_t FindFirst(FarPtr pattern, uint16_t attributes);
uint16_t FindNext();

// AH=48h: a memory block of `paragraphs` 16-byte units; `segment` is set on
// success. On error 8 (not enough memory) `largest`, when given, is set to
// the largest block DOS could give.
uint16_t AllocateMemory(uint16_t paragraphs, uint16_t& segment, uint16_t* largest = nullptr);
// AH=49h: frees the block at `segment`.
uint16_t FreeMemory(uint16_t segment);

}  // namespace dos
