// The Exec step that runs a part file as a child: the parameter block that
// every run uses, the DOS Exec and the child's exit word.
#pragma once

#include <cstdint>

#include "pc/api/machine_interface.h"
#include "pc/rt/far_block.h"

// 14 bytes in the layout of the DOS Exec call: environment segment 0 (a
// copy of the caller's environment), the command tail, the first and the
// second FCB.
inline constexpr uint32_t ExecParamBlockSize = 14;
extern dos::FarBlock ExecParamBlock;

// Fills ExecParamBlock: an empty command tail (count 0, then 0Dh) and one
// blank unopened FCB (drive 0, name and extension blanks) for both FCBs.
void PrepareExecParamBlock();

struct ExecOutcome {
  uint16_t dos_error;        // 0, or the error of the failed Exec
  uint16_t child_exit_code;  // after a run: termination type * 256 + exit code
};

// Runs the NUL-terminated part file name with ExecParamBlock (INT 21h
// AX=4B00h) and, when it ran, reads the child's exit word (AH=4Dh).
ExecOutcome ExecPart(pc::FarPtr part_file_name);
