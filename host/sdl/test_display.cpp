#include "host/sdl/test_display.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace host {
namespace {

pid_t g_server = -1;
std::string g_display;

// Asks the server to end, and ends it if it has not within a short grace:
// an Xvfb can sit in a long wait after SIGTERM. Reaped either way.
void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {  // 0.5 s
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

void StopServer() {
  if (g_server <= 0) return;
  Stop(g_server);
  g_server = -1;
}

// Starts Xvfb and reads the display number it chose (-displayfd).
bool StartServer(std::string& why) {
  int fds[2];
  if (pipe(fds) != 0) {
    why = "pipe failed";
    return false;
  }
  pid_t pid = fork();
  if (pid < 0) {
    why = "fork failed";
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) break;
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    Stop(pid);
    why = "Xvfb is not installed or did not start";
    return false;
  }
  g_server = pid;
  g_display = ":" + number;
  std::atexit(StopServer);
  return true;
}

}  // namespace

bool UseTestDisplay(std::string& why) {
  static bool tried = false, ok = false;
  static std::string reason;
  if (!tried) {
    tried = true;
    ok = StartServer(reason);
  }
  if (!ok) {
    why = reason;
    return false;
  }
  setenv("DISPLAY", g_display.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's software OpenGL leaks, and is unloaded before the leak check
  // can name it: sanitized tests draw with SDL's own software renderer.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
#endif
  return true;
}

std::vector<uint8_t> ServerPixels(SDL_Window* window, int width, int height) {
  std::vector<uint8_t> rgb;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return rgb;
  XSync(info.info.x11.display, False);
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, unsigned(width), unsigned(height),
                            AllPlanes, ZPixmap);
  if (!image) return rgb;
  rgb.reserve(size_t(width) * size_t(height) * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      rgb.push_back(uint8_t((p & image->red_mask) >> __builtin_ctzl(image->red_mask)));
      rgb.push_back(uint8_t((p & image->green_mask) >> __builtin_ctzl(image->green_mask)));
      rgb.push_back(uint8_t((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask)));
    }
  XDestroyImage(image);
  return rgb;
}

}  // namespace host

// The leak check of sanitized tests: D-Bus keeps its globals until the
// process ends (SDL may not shut it down for the process).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
