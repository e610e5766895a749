// Test support: the part's code run on a machine in this process, from the
// state its start-up leaves (mode 13h, the split layout, the scene on the
// screen, the motion tables built).
#pragma once

#include <cstdint>
#include <functional>

#include "pc/core/machine.h"

namespace water {

// Boots `m`, sets BIOS mode 13h and runs the start-up steps that need no
// mailbox (row offsets, sprites, motion tables, split layout, scene), then
// `body`; returns the exit code.
int RunOnScene(pc::Machine& m, const std::function<void()>& body);

// The stored picture's pixel and a video byte in the chained window.
uint8_t StoredPixel(int x, int y);
uint8_t VideoByte(pc::Machine& m, uint32_t offset);

}  // namespace water
