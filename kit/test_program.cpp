/*
 * Main takes no arguments, so the body to run reaches it through the file-level pointer Body.
 */
#include "kit/test_program.h"

#include "pc/rt/program.h"

namespace {

const std::function<void()>* Body = nullptr;

void Main() { (*Body)(); }

}  // namespace

int RunProgram(pc::Machine& machine, const std::function<void()>& body) {
  Body = &body;
  return machine.RunDescribed(dos::rt::Describe("KITTEST", 64 * 1024, 8 * 1024, &Main), "");
}
