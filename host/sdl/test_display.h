// For tests that need a display: an Xvfb server of their own, started on a
// free display on first use and stopped when the test program ends, so that
// tests never open windows on a developer's desktop. SDL is pointed at it
// (DISPLAY, X11 video driver) and at its dummy sound driver.
#pragma once

#include <string>

namespace host {

// False, with the reason, if no Xvfb could be started.
bool UseTestDisplay(std::string& why);

}  // namespace host
