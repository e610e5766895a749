// The host keyboard's keys (SDL scancodes: positions on the keyboard, not
// the characters the layout gives them) as the keys of a 101-key PC
// keyboard in scan code set 1.
#pragma once

#include <SDL.h>

#include <optional>

#include "host/terminal/scan_key.h"

namespace host {

// The PC key at that position; none for keys a 101-key keyboard lacks and
// for Pause and Print Screen, whose codes are not a press and a release.
std::optional<ScanKey> PcKeyFor(SDL_Scancode scancode);

}  // namespace host
