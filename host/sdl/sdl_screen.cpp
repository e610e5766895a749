/*
 * Keeps a 320x200 RGB copy of the picture and brings it to an SDL window, either scaled by the CPU
 * into the window surface or through a renderer. SetPicture compares rows and records which
 * differ; DrawSurface or DrawRenderer uses up that record, Present sends the result and ReadPixels
 * copies it out. stale_ asks for a full redraw and overrides the row marks. Open settles the path
 * once: from then on a null renderer_ means the window surface.
 */
#include "host/sdl/sdl_screen.h"

#include <algorithm>
#include <cstring>

#include "host/sdl/gpu_probe.h"

namespace host {
namespace {

constexpr size_t kPictureBytes = size_t(SdlScreen::kWidth) * SdlScreen::kHeight * 3;

// Where the channels of a 32-bit surface go, if it has 8 bits a channel.
bool LayoutOf(const SDL_PixelFormat* f, PixelLayout& layout) {
  // A loss is how far a channel falls short of 8 bits: RGB565 has 3, 2 and 3, and fails on its 2
  // bytes a pixel too. On false, layout is left unset.
  if (f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss) return false;
  layout = PixelLayout{f->Rshift, f->Gshift, f->Bshift, f->Amask};
  return true;
}

}  // namespace

void SdlScreen::DefaultSize(int& width, int& height) {
  int step = 3;
  SDL_Rect usable;
  // If the bounds can't be read, step stays 3. On a usable 1280x700, 720 is too tall, so step
  // drops to 2 and gives 640x480; it stops at 1 however small the desktop.
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    while (step > 1 && (step * 320 > usable.w || step * 240 > usable.h)) --step;
  width = step * 320;
  height = step * 240;
}

std::unique_ptr<SdlScreen> SdlScreen::Open(const char* title, int width, int height, std::string& error,
                                           Path path) {
  // Owned from the start, so each early return below runs the destructor, which copes with a
  // half-opened screen.
  std::unique_ptr<SdlScreen> s(new SdlScreen);
  s->picture_.assign(kPictureBytes, 0);
  s->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!s->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(s->window_, kWidth, kWidth * 3 / 4);
  if (path == Path::kRenderer || (path == Path::kChoose && DirectRenderingOffered(s->window_))) {
    bool software = false;
    if (!s->OpenRenderer(error, software)) return nullptr;
    // Closing leaves renderer_ null, which leads into the window surface branch below. With
    // kRenderer a software renderer is kept.
    if (path == Path::kChoose && software) s->CloseRenderer();
  }
  if (!s->renderer_) {
    // The window's own pixels, not SDL's default of a texture drawn by a
    // renderer (on X11 that is OpenGL, whatever draws it).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Fetched here so that a failure is reported by Open and not met at the first Present. The
    // hint has to be set before this first fetch.
    if (!SDL_GetWindowSurface(s->window_)) {
      error = SDL_GetError();
      return nullptr;
    }
    s->path_name_ = "window surface";
  }
  // The first Present shows the first picture (or black); nothing is
  // presented before it, which would only delay it.
  return s;
}

bool SdlScreen::OpenRenderer(std::string& error, bool& software) {
  // With vertical sync a present waits for the monitor's refresh; each
  // refresh then shows the latest frame, never half of one.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  // This one test covers both failures, since texture_ stays null when there is no renderer. A
  // renderer without its texture is freed by the destructor once Open gives up.
  if (!texture_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  software = IsSoftwareRenderer(renderer_, path_name_);
  return true;
}

void SdlScreen::CloseRenderer() {
  // Textures go first: destroying the renderer frees its textures, so the other order would free
  // them twice. The pointers are nulled because the destructor calls this again after Open has.
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  enlarged_ = texture_ = nullptr;
  renderer_ = nullptr;
}

SdlScreen::~SdlScreen() {
  CloseRenderer();
  if (staging_) SDL_FreeSurface(staging_);
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlScreen::SetPicture(const uint8_t* rgb) {
  constexpr size_t kRowBytes = size_t(kWidth) * 3;
  // After ClearPicture, picture_ still holds the old rows, so comparing would call the same
  // picture unchanged while the window is to be black. Hence the whole copy and the full redraw.
  if (!has_picture_) {
    std::memcpy(picture_.data(), rgb, kPictureBytes);
    has_picture_ = true;
    stale_ = true;
    if (texture_) SDL_UpdateTexture(texture_, nullptr, picture_.data(), int(kRowBytes));
    return true;
  }
  int first = kHeight, last = -1;
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = picture_.data() + size_t(y) * kRowBytes;
    const uint8_t* in = rgb + size_t(y) * kRowBytes;
    if (std::memcmp(row, in, kRowBytes) == 0) continue;
    std::memcpy(row, in, kRowBytes);
    // Marks add up over several calls until a draw clears them, so a picture replaced before it
    // was presented loses no rows.
    changed_rows_[y] = true;
    first = std::min(first, y);
    last = y;
  }
  if (last < 0) return false;
  any_changed_ = true;
  if (texture_) {
    // One band spans all the changes, unchanged rows between them included: rows 20, 21 and 199
    // give first 20 and a height of 180.
    const SDL_Rect band{0, first, kWidth, last + 1 - first};
    SDL_UpdateTexture(texture_, &band, picture_.data() + size_t(first) * kRowBytes, int(kRowBytes));
  }
  return true;
}

bool SdlScreen::ClearPicture() {
  if (!has_picture_) return false;
  has_picture_ = false;
  stale_ = true;
  return true;
}

// Brings the window surface up to date and returns it (nullptr if SDL has
// none to give); what was drawn is added to unsent_.
SDL_Surface* SdlScreen::DrawSurface() {
  // Fetched anew for each draw, because SDL replaces the surface when the window's size changes
  // and the old pointer is then invalid.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return nullptr;
  // The scaler remembers the size last drawn, so a resize is noticed even without Invalidate.
  const bool all = stale_ || surface->w != scaler_.width() || surface->h != scaler_.height();
  if (!all && !any_changed_) return surface;
  scaler_.SetOutput(surface->w, surface->h);
  const uint8_t* rgb = has_picture_ ? picture_.data() : nullptr;
  SDL_Surface* target = surface;
  PixelLayout layout;
  if (!LayoutOf(surface->format, layout)) {
    if (!staging_ || staging_->w != surface->w || staging_->h != surface->h) {
      if (staging_) SDL_FreeSurface(staging_);
      staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!staging_) return nullptr;
    }
    target = staging_;
    LayoutOf(staging_->format, layout);
  }
  // Rectangles before this index come from earlier draws and are in the window surface already;
  // only those added now need the blit from staging_.
  const size_t first_band = unsent_.size();
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  if (all) {
    scaler_.Draw(rgb, pixels, target->pitch, layout);
    unsent_all_ = true;
  } else {
    // rgb is not null here: rows are marked only while there is a picture, and ClearPicture sets
    // stale_, which leads to the full draw.
    scaler_.DrawChanged(rgb, changed_rows_, pixels, target->pitch, layout, unsent_);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target == staging_) {
    if (all) {
      SDL_BlitSurface(staging_, nullptr, surface, nullptr);
    } else {
      for (size_t i = first_band; i < unsent_.size(); ++i) {
        SDL_Rect r{unsent_[i].x, unsent_[i].y, unsent_[i].w, unsent_[i].h};
        // SDL writes the clipped rectangle back into the destination argument, so it gets its own
        // copy.
        SDL_Rect to = r;
        SDL_BlitSurface(staging_, &r, surface, &to);
      }
    }
  }
  stale_ = false;
  ForgetChangedRows();
  return surface;
}

void SdlScreen::DrawRenderer() {
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const PictureRect r = MonitorRect(out_w, out_h);
  const SDL_Rect rect{r.x, r.y, r.w, r.h};
  if (has_picture_) {
    // A 960x720 rectangle gives 3 and 3, so a 960x600 texture that the last copy stretches to 720
    // rows. The minimum of 1 keeps the texture from having no size in a tiny window.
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
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    // Back to the window itself; otherwise the clear and the final copy would go into enlarged_.
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (has_picture_) SDL_RenderCopy(renderer_, enlarged_, nullptr, &rect);
  stale_ = false;
  ForgetChangedRows();  // the texture has the new rows already
}

void SdlScreen::ForgetChangedRows() {
  any_changed_ = false;
  std::fill(std::begin(changed_rows_), std::end(changed_rows_), false);
}

// The renderer draws and presents a whole frame on each call. The surface path sends only what is
// unsent, including what ReadPixels drew earlier; if there is no surface, the unsent record is
// kept for the next call.
void SdlScreen::Present() {
  if (renderer_) {
    DrawRenderer();
    SDL_RenderPresent(renderer_);
  } else if (DrawSurface()) {
    if (unsent_all_) {
      SDL_UpdateWindowSurface(window_);
    } else if (!unsent_.empty()) {
      std::vector<SDL_Rect> rects;
      rects.reserve(unsent_.size());
      for (const PictureRect& r : unsent_) rects.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
      SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
    }
    unsent_.clear();
    unsent_all_ = false;
  }
}

std::vector<uint8_t> SdlScreen::ReadPixels(int& width, int& height) {
  width = height = 0;
  std::vector<uint8_t> pixels;
  if (renderer_) {
    // Drawn afresh and read before any present, since the back buffer's contents are undefined
    // after SDL_RenderPresent.
    DrawRenderer();
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    pixels.resize(size_t(width) * size_t(height) * 3);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), width * 3);
    return pixels;
  }
  SDL_Surface* surface = DrawSurface();
  if (!surface) return pixels;
  width = surface->w;
  height = surface->h;
  pixels.resize(size_t(width) * size_t(height) * 3);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  // Source rows are pitch bytes apart, while the result is packed at width * 3 with no padding.
  SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch, SDL_PIXELFORMAT_RGB24,
                    pixels.data(), width * 3);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return pixels;
}

void SdlScreen::ToggleFullscreen() {
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  stale_ = true;
}

void SdlScreen::Hide() { SDL_HideWindow(window_); }

bool SdlScreen::visible() const { return !(SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN); }

}  // namespace host
