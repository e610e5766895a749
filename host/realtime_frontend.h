// The real-time front end: the machine shown in a window with its sound on
// the sound device, paced to the wall clock, keys from the window and from
// the terminal, text screens live in the terminal.
//
// Use, from the main thread:
//   std::string problem;
//   auto frontend = CreateSdlFrontend(options, problem);
//   if (!frontend) -> no display: say `problem`, suggest --headless
//   pc::Machine machine(machine_options, frontend.get());
//   start the machine's thread (machine.Run)
//   frontend->RunEventLoop(machine);   // returns once the machine has ended
//   join the machine's thread, then destroy the machine and the front end.
#pragma once

#include <memory>
#include <string>

#include "pc/core/frontend.h"
#include "pc/core/host_input.h"

namespace host {

struct SdlOptions {
  // Show text screens in the terminal and take its keys, when stdin and
  // stdout are a terminal.
  bool terminal = true;
};

class RealtimeFrontend : public pc::Frontend {
 public:
  // Main thread: runs the window, keys and terminal until the machine has
  // ended (OnMachineEnd), then closes the window and leaves the terminal.
  // Keys and close requests go to `input`.
  virtual void RunEventLoop(pc::HostInput& input) = 0;

  // A key wait goes on: the user may still press a key.
  void OnKeyWaitWithNothingToCome() override {}
};

// Main thread. Without a display: nullptr, and `problem` says why (SDL's
// words). The window opens when the machine first shows a graphics frame.
std::unique_ptr<RealtimeFrontend> CreateSdlFrontend(const SdlOptions& options, std::string& problem);

}  // namespace host
