// What a front end may tell the machine from the host's side, from any
// thread: keys as scan codes (set 1) and the user's wish to close the show.
#pragma once

#include <cstdint>

namespace pc {

class HostInput {
 public:
  // A scan code as the keyboard sends it: press code, release code (press
  // code | 80h), with E0h sent first for the grey keys. Held keys are
  // repeated by the machine's keyboard (typematic), not by the caller.
  virtual void PostScanCode(uint8_t code) = 0;
  // The window was closed: the machine sends the release of Del (D3h); if
  // the program has not ended within 2 seconds it stops the machine.
  virtual void RequestClose() = 0;

 protected:
  ~HostInput() = default;
};

}  // namespace pc
