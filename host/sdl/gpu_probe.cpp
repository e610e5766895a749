/*
 * Two probes for whether drawing reaches a GPU. The first needs just a window and looks for X11
 * extension names; the second questions a renderer that already exists, going from SDL's flags to
 * OpenGL's own renderer string.
 */
#include "host/sdl/gpu_probe.h"

#include <SDL_opengl.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace host {

bool DirectRenderingOffered(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Where the window system can't be asked, the answer is yes.
  if (!SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) {
    int opcode, event, error;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
      if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) return true;
    return false;
  }
#endif
  return true;
}

bool IsSoftwareRenderer(SDL_Renderer* renderer, std::string& name) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) {
    name = "?";
    return true;
  }
  name = info.name;
  if ((info.flags & SDL_RENDERER_SOFTWARE) || name == "software") return true;
  // A prefix test, so "opengles2" goes on to the string query as well, while "direct3d" counts as
  // a GPU here.
  if (name.rfind("opengl", 0) != 0) return false;
  // The renderer's OpenGL context is current on this thread.
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* gl = get_string ? get_string(GL_RENDERER) : nullptr;
  if (!gl) return false;
  std::string gl_name(reinterpret_cast<const char*>(gl));
  name += ": " + gl_name;
  std::string lower = gl_name;
  // The unsigned char parameter matters: std::tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (lower.find(software) != std::string::npos) return true;
  return false;
}

}  // namespace host
