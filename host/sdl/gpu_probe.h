// Whether the window can be drawn by a GPU, asked without loading a GPU
// driver where there is none: loading OpenGL only to find Mesa's software
// rasteriser behind it costs some 60 MB and 80 ms.
#pragma once

#include <SDL.h>

#include <string>

namespace host {

// Whether the window system offers direct rendering to this window. On
// X11, the X server must offer DRI3, DRI2 or NVIDIA's GLX (a virtual
// server such as Xvfb, or a remote one, offers none of them); other window
// systems are taken at their word.
bool DirectRenderingOffered(SDL_Window* window);

// Whether SDL's renderer draws on the CPU: SDL's own software renderer, or
// OpenGL answered by a software rasteriser (llvmpipe, softpipe, swrast).
// `name` says which renderer it is ("opengl: AMD Radeon ...").
bool IsSoftwareRenderer(SDL_Renderer* renderer, std::string& name);

}  // namespace host
