/*
 * Stops the machine when a key wait can never end.
 */
#include "pc/core/frontend.h"

#include "pc/core/exit_events.h"

namespace pc {

void Frontend::OnKeyWaitWithNothingToCome() {
  throw MachineStop{124, "the program waits for a key and none can come"};
}

}  // namespace pc
