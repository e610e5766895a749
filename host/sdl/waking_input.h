// The machine's host input, passed on from the window and the terminal; each
// key or close request also wakes the machine if it is idle, so that it
// takes the input at once rather than at the end of its wait.
#pragma once

#include "host/sdl/wall_pacer.h"
#include "pc/core/host_input.h"

namespace host {

class WakingInput final : public pc::HostInput {
 public:
  WakingInput(pc::HostInput& input, WallPacer& pacer) : input_(input), pacer_(pacer) {}

  void PostScanCode(uint8_t code) override {
    input_.PostScanCode(code);
    pacer_.Wake();
  }
  void RequestClose() override {
    input_.RequestClose();
    pacer_.Wake();
  }

 private:
  pc::HostInput& input_;
  WallPacer& pacer_;
};

}  // namespace host
