// Declares a program file: its name, the memory its code takes, its stack,
// and its main procedure. One KV_PROGRAM per program file.
//
//   KV_PROGRAM("DEMO.EXE", 48 * 1024, 6000, RunDemo)
#pragma once

#include <cstdint>

#include "pc/api/machine_interface.h"

namespace dos::rt {
const pc::ProgramDesc* Describe(const char* name, uint32_t code_bytes, uint32_t stack_bytes,
                                void (*main)());
// Binds the run time to a machine without a program file: for tests that
// call program code directly on a machine.
void Bind(pc::MachineInterface* machine, uint16_t psp);
}

#define KV_PROGRAM(NAME, CODE_BYTES, STACK_BYTES, MAIN)                               \
  __attribute__((section(".note.kalvorendium"), used, aligned(4)))                     \
  static const pc::ProgramNote kv_program_note{};                                      \
  extern "C" __attribute__((visibility("default"))) const pc::ProgramDesc* kv_program() { \
    return dos::rt::Describe(NAME, CODE_BYTES, STACK_BYTES, MAIN);                     \
  }
