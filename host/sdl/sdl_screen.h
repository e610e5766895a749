// The show's window. The 320x200 picture has the 4:3 shape of a VGA
// monitor (each pixel 1.2 times as tall as wide) at any window size,
// letterboxed in black. To stay sharp with pixels of even size it is first
// enlarged by whole numbers with nearest-pixel sampling, then brought to
// its final size with linear filtering, which so only ever blends one row
// or column of screen pixels at the edge between two picture pixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

class SdlScreen {
 public:
  static constexpr int kWidth = 320, kHeight = 200;

  // The window's first size: 960x720, or a whole step of 320x240 smaller
  // where the desktop is too small for it.
  static void DefaultSize(int& width, int& height);
  // Opens and shows the window; nullptr and `error` if that fails.
  static std::unique_ptr<SdlScreen> Open(const char* title, int width, int height, std::string& error);
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // 320x200 pixels, 3 bytes each (R, G, B).
  void SetPicture(const uint8_t* rgb);
  // Black, as while the machine shows text.
  void ClearPicture() { has_picture_ = false; }
  bool has_picture() const { return has_picture_; }

  void Present();
  // What the window would show next, as RGB bytes, read back from the renderer.
  std::vector<uint8_t> ReadPixels(int& width, int& height);

  void ToggleFullscreen();
  void Hide();
  bool visible() const;
  SDL_Window* window() const { return window_; }
  const char* renderer_name() const;

 private:
  SdlScreen() = default;
  void Draw();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;    // 320x200, nearest
  SDL_Texture* enlarged_ = nullptr;   // whole-number enlargement, linear
  int enlarged_x_ = 0, enlarged_y_ = 0;
  bool has_picture_ = false;
};

}  // namespace host
