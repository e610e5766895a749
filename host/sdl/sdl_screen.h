// The show's window. The 320x200 picture has the 4:3 shape of a VGA
// monitor (each pixel 1.2 times as tall as wide) at any window size,
// letterboxed in black, and stays sharp: whole-number enlargement with
// nearest sampling, then linear filtering to the final size, which so
// blends only the screen pixels at the edges between picture pixels (one
// or two a picture pixel).
//
// Two ways to the window:
// - the window surface: the CPU draws the picture at the window's size in
//   one pass (PictureScaler) into the window's own pixels, which SDL hands
//   to the window system as they are (X11: a shared-memory image). The
//   cheapest way without a GPU.
// - a renderer: the picture goes up as a 320x200 texture and the GPU
//   enlarges it, with vertical sync.
// The renderer is taken only where the window system offers direct
// rendering and SDL's renderer then turns out to be a GPU's, not a software
// rasteriser (Mesa's llvmpipe drawing OpenGL on the CPU costs far more than
// the window surface). A picture identical to the one shown costs nothing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/sdl/picture_scaler.h"

namespace host {

class SdlScreen {
 public:
  static constexpr int kWidth = 320, kHeight = 200;

  enum class Path {
    kChoose,       // the renderer where there is a GPU, else the window surface
    kSurface,      // the window surface
    kRenderer,     // SDL's renderer, whatever it is
  };

  // The window's first size: 960x720, or a whole step of 320x240 smaller
  // where the desktop is too small for it.
  static void DefaultSize(int& width, int& height);
  // Opens and shows the window; nullptr and `error` if that fails.
  static std::unique_ptr<SdlScreen> Open(const char* title, int width, int height, std::string& error,
                                         Path path = Path::kChoose);
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // 320x200 pixels, 3 bytes each (R, G, B). False when it is the picture
  // shown already: nothing to present.
  bool SetPicture(const uint8_t* rgb);
  // Black, as while the machine shows text. False when black already.
  bool ClearPicture();
  bool has_picture() const { return has_picture_; }
  // The window's size or contents were changed by the window system: the
  // next Present draws everything again.
  void Invalidate() { stale_ = true; }

  // Shows the picture, drawing it again and sending it to the window
  // system only where it or the window changed (rows of the picture that
  // are as before cost nothing).
  void Present();
  // What the window shows, as RGB bytes at the window's pixel size.
  std::vector<uint8_t> ReadPixels(int& width, int& height);

  void ToggleFullscreen();
  void Hide();
  bool visible() const;
  SDL_Window* window() const { return window_; }
  bool uses_renderer() const { return renderer_ != nullptr; }
  // How the picture reaches the window: "window surface", or the renderer's
  // name (and the OpenGL renderer's, where SDL draws with OpenGL).
  std::string path_name() const { return path_name_; }

 private:
  SdlScreen() = default;
  bool OpenRenderer(std::string& error, bool& software);
  void CloseRenderer();
  SDL_Surface* DrawSurface();
  void DrawRenderer();
  void ForgetChangedRows();

  SDL_Window* window_ = nullptr;
  std::string path_name_;
  std::vector<uint8_t> picture_;  // the picture shown (or to show)
  bool has_picture_ = false;
  bool stale_ = true;            // the window's pixels are all to be drawn again
  bool changed_rows_[kHeight] = {};  // else these rows of picture_ are new
  bool any_changed_ = false;

  // The window surface.
  PictureScaler scaler_;
  SDL_Surface* staging_ = nullptr;  // 32-bit pixels for a window surface of another format
  std::vector<PictureRect> unsent_;  // drawn into the window surface, not yet sent
  bool unsent_all_ = false;          // all of it

  // The renderer.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;    // 320x200, nearest
  SDL_Texture* enlarged_ = nullptr;   // whole-number enlargement, linear
  int enlarged_x_ = 0, enlarged_y_ = 0;
};

}  // namespace host
