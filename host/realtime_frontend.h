// The real-time front end: the machine shown in a window with its sound on
// the sound device, paced to the wall clock, keys from the window and from
// the terminal, text screens live in the terminal.
//
// Use, from the main thread:
//   std::string problem;
//   auto frontend = CreateSdlFrontend(options, problem);
//   if (!frontend) -> SDL failed: say `problem`
//   pc::Machine machine(machine_options, frontend.get());
//   start the machine's thread (machine.Run)
//   frontend->RunEventLoop(machine);   // returns once the machine has ended
//   join the machine's thread; frontend->LeaveTerminal(final text screen);
//   then destroy the machine and the front end.
#pragma once

#include <memory>
#include <string>

#include "host/terminal/text_screen.h"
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
  // ended (OnMachineEnd), then closes the window. Keys and close requests
  // go to `input`.
  virtual void RunEventLoop(pc::HostInput& input) = 0;
  // Main thread, after the machine's thread has ended: draws the machine's
  // final text screen (if it ended in text mode) in the terminal where the
  // show ran live, then leaves the terminal as it was found. True if the
  // terminal shows the final screen.
  virtual bool LeaveTerminal(const TextScreen* final_screen) = 0;

  // A key wait goes on: the user may still press a key.
  void OnKeyWaitWithNothingToCome() override {}
};

// Main thread. nullptr, and `problem` saying why, if SDL cannot start. The
// window opens when the machine first shows a graphics frame; without a
// display text screens still run in the terminal, and that first graphics
// frame stops the machine with a one-line message (exit status 2).
std::unique_ptr<RealtimeFrontend> CreateSdlFrontend(const SdlOptions& options, std::string& problem);

}  // namespace host
