// Runs test code as a program's main on a machine, in process.
#pragma once

#include <functional>

#include "pc/core/machine.h"

// Boots `machine` to the DOS prompt and runs `body` as the main of a
// program linked into the test; returns its exit code.
int RunProgram(pc::Machine& machine, const std::function<void()>& body);
