// For tests that need a display: an Xvfb server of their own, started on a
// free display on first use and stopped when the test program ends, so that
// tests never open windows on a developer's desktop. SDL is pointed at it
// (DISPLAY, X11 video driver) and at its dummy sound driver.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// False, with the reason, if no Xvfb could be started.
bool UseTestDisplay(std::string& why);

// What the X server holds for the window's top-left width x height pixels,
// as RGB bytes (empty where the window is not an X11 one).
std::vector<uint8_t> ServerPixels(SDL_Window* window, int width, int height);

}  // namespace host
