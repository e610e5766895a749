#include "host/sdl/sdl_screen.h"

#include <algorithm>

namespace host {
namespace {

// The largest 4:3 rectangle centred in the output.
SDL_Rect PictureRect(int out_w, int out_h) {
  int w = out_w, h = (out_w * 3 + 2) / 4;
  if (h > out_h) {
    h = out_h;
    w = std::min(out_w, (out_h * 4 + 1) / 3);
  }
  return SDL_Rect{(out_w - w) / 2, (out_h - h) / 2, w, h};
}

}  // namespace

void SdlScreen::DefaultSize(int& width, int& height) {
  int step = 3;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    while (step > 1 && (step * 320 > usable.w || step * 240 > usable.h)) --step;
  width = step * 320;
  height = step * 240;
}

std::unique_ptr<SdlScreen> SdlScreen::Open(const char* title, int width, int height, std::string& error) {
  std::unique_ptr<SdlScreen> s(new SdlScreen);
  s->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!s->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(s->window_, kWidth, kWidth * 3 / 4);
  // With vertical sync a present waits for the monitor's refresh; each
  // refresh then shows the latest frame, never half of one.
  s->renderer_ = SDL_CreateRenderer(s->window_, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!s->renderer_) s->renderer_ = SDL_CreateRenderer(s->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!s->renderer_) {
    error = SDL_GetError();
    return nullptr;
  }
  s->picture_ = SDL_CreateTexture(s->renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  if (!s->picture_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetTextureScaleMode(s->picture_, SDL_ScaleModeNearest);
  s->Present();
  return s;
}

SdlScreen::~SdlScreen() {
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (picture_) SDL_DestroyTexture(picture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void SdlScreen::SetPicture(const uint8_t* rgb) {
  SDL_UpdateTexture(picture_, nullptr, rgb, kWidth * 3);
  has_picture_ = true;
}

void SdlScreen::Draw() {
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_Rect rect = PictureRect(out_w, out_h);
  if (has_picture_) {
    int ex = std::max(1, rect.w / kWidth), ey = std::max(1, rect.h / kHeight);
    if (!enlarged_ || ex != enlarged_x_ || ey != enlarged_y_) {
      if (enlarged_) SDL_DestroyTexture(enlarged_);
      enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth * ex,
                                    kHeight * ey);
      SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
      enlarged_x_ = ex;
      enlarged_y_ = ey;
    }
    SDL_SetRenderTarget(renderer_, enlarged_);
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (has_picture_) SDL_RenderCopy(renderer_, enlarged_, nullptr, &rect);
}

void SdlScreen::Present() {
  Draw();
  SDL_RenderPresent(renderer_);
}

std::vector<uint8_t> SdlScreen::ReadPixels(int& width, int& height) {
  Draw();
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3);
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), width * 3);
  return pixels;
}

void SdlScreen::ToggleFullscreen() {
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlScreen::Hide() { SDL_HideWindow(window_); }

bool SdlScreen::visible() const { return !(SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN); }

const char* SdlScreen::renderer_name() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "?";
}

}  // namespace host
