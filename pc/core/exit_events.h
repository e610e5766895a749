// How control leaves a program: thrown through the program's own frames
// back to the machine, never caught by program code.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// INT 21h AH=4Ch: the running program ends (caught by the Exec that runs it).
struct ProgramExit {
  uint8_t code;
};

// The whole machine stops (frame limit, window closed, nothing left to
// wait for); caught by the runner.
struct MachineStop {
  int status;
  std::string message;
};

}  // namespace pc
