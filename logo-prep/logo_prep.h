// !kv.{4}: the logo preparer. Started by the loader while its strip screen
// shows in the 720-pixel-wide layout, it decodes the wide logo into video
// rows 100 to 200 of all four planes, out of sight, for the final part to
// move the screen over, and ends. It sets no mode, no palette and no
// register but the start address and the map mask, and calls no voice
// driver: the strip and its looped sample go on while it runs.
#pragma once

#include <cstdint>

#include "pc/rt/far_block.h"

namespace logoprep {

// --- Main flow (run_logo_prep.cpp) -------------------------------------------

// CheckRunMarker, DrawLogoPlanes, then the end with PartDoneExitCode.
void RunLogoPrep();

// --- Start-up check (run_marker_check.cpp) -----------------------------------

// BIOS mode 13h and the normal run marker at A000:FFFF (read from the plane
// Read Map Select names), each test reporting on its own; no other mailbox
// field is read.
void CheckRunMarker();

// --- The logo's planes (logo_planes.cpp) -------------------------------------

inline constexpr int LogoPlanes = 4;
// Start address 36,000: video row 200, byte 0, all colour 0, so the screen
// above the strip stays black while the logo goes in below.
inline constexpr uint16_t LogoStartAddress = 36000;
// Video row 100 of the 180-byte rows: where each plane picture begins.
inline constexpr uint16_t LogoPlaneOffset = 0x4650;

// The wide logo, one GIF87a picture of 320x57 for each plane: its 18,240
// decoded bytes are the plane's bytes 18,000 to 36,239.
extern dos::FarBlock WideLogoPlane0;
extern dos::FarBlock WideLogoPlane1;
extern dos::FarBlock WideLogoPlane2;
extern dos::FarBlock WideLogoPlane3;
extern dos::FarBlock* const WideLogoPlanes[LogoPlanes];

// Start address 36,000, then each plane in turn: map mask 1 shl p, the
// plane's picture decoded to A000:4650h, and the end with QuitExitCode if
// Del has been released.
void DrawLogoPlanes();

}  // namespace logoprep
