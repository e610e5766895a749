#include "host/sdl/sdl_screen.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "host/sdl/test_display.h"

namespace host {
namespace {

class SdlScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!UseTestDisplay(why)) GTEST_SKIP() << why;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }
};

struct Shot {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
  double Luma(int x, int y) const { return at(x, y)[0] / 255.0; }
};

Shot Screenshot(int window_w, int window_h, const std::vector<uint8_t>& picture, SdlScreen::Path path) {
  std::string error;
  auto screen = SdlScreen::Open("test", window_w, window_h, error, path);
  EXPECT_TRUE(screen) << error;
  Shot shot;
  if (!screen) return shot;
  screen->SetPicture(picture.data());
  shot.rgb = screen->ReadPixels(shot.width, shot.height);
  return shot;
}

std::vector<uint8_t> Picture(uint8_t (*colour)(int x, int y, int channel)) {
  std::vector<uint8_t> p(320 * 200 * 3);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      for (int c = 0; c < 3; ++c) p[size_t((y * 320 + x) * 3 + c)] = colour(x, y, c);
  return p;
}

struct Window {
  int w, h;
  SDL_Rect picture;  // where the 4:3 picture must stand
};

// Each window on both ways to it: the window surface drawn by the CPU, and
// the renderer.
class SdlScreenShapeTest : public SdlScreenTest,
                           public ::testing::WithParamInterface<std::tuple<Window, SdlScreen::Path>> {};

// The picture fills the largest 4:3 rectangle of the window, centred, and
// the rest is black.
TEST_P(SdlScreenShapeTest, PictureHasTheMonitorsShapeLetterboxedInBlack) {
  const auto [win, path] = GetParam();
  Shot shot = Screenshot(win.w, win.h, Picture([](int, int, int c) { return uint8_t(c == 0 ? 40 : c == 1 ? 80 : 160); }),
                         path);
  ASSERT_EQ(shot.width, win.w);
  ASSERT_EQ(shot.height, win.h);
  int left = shot.width, right = -1, top = shot.height, bottom = -1;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const uint8_t* p = shot.at(x, y);
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  EXPECT_NEAR(left, win.picture.x, 1);
  EXPECT_NEAR(top, win.picture.y, 1);
  EXPECT_NEAR(right + 1 - left, win.picture.w, 1);
  EXPECT_NEAR(bottom + 1 - top, win.picture.h, 1);
  const uint8_t* centre = shot.at(win.w / 2, win.h / 2);
  EXPECT_EQ(centre[0], 40);
  EXPECT_EQ(centre[1], 80);
  EXPECT_EQ(centre[2], 160);
}

// Picture pixels in stripes one pixel wide: each stripe keeps its width in
// the window (within a fraction of a screen pixel: nearest sampling alone
// would make them alternately 3 and 4 pixels wide at 3.6 per pixel), and
// most of it is the stripe's exact colour (plain linear filtering would
// blur every row of it).
TEST_P(SdlScreenShapeTest, PixelsStaySharpAndEven) {
  const auto [win, path] = GetParam();
  for (bool rows : {true, false}) {
    SCOPED_TRACE(rows ? "rows" : "columns");
    Shot shot = rows ? Screenshot(win.w, win.h, Picture([](int, int y, int) { return uint8_t(y % 2 ? 0 : 255); }), path)
                     : Screenshot(win.w, win.h, Picture([](int x, int, int) { return uint8_t(x % 2 ? 0 : 255); }), path);
    const int n = rows ? 200 : 320;
    const double size = double(rows ? win.picture.h : win.picture.w) / n;  // screen pixels a picture pixel
    const int start = rows ? win.picture.y : win.picture.x;
    auto luma = [&](int i) {
      return rows ? shot.Luma(win.picture.x + win.picture.w / 2, i) : shot.Luma(i, win.picture.y + win.picture.h / 2);
    };
    // Each white stripe (even picture pixel) with half of the black ones
    // beside it, where the blending of its edges falls.
    for (int p = 2; p < n - 2; p += 2) {
      int from = start + int(std::lround((p - 0.5) * size)), to = start + int(std::lround((p + 1.5) * size));
      double width = 0;
      int exact = 0;
      for (int i = from; i < to; ++i) {
        width += luma(i);
        exact += luma(i) == 1.0;
      }
      ASSERT_NEAR(width, size, 0.3) << "picture pixel " << p;
      ASSERT_GE(exact, int(size) - 1) << "picture pixel " << p;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, SdlScreenShapeTest,
                         ::testing::Combine(
                             ::testing::Values(Window{960, 720, {0, 0, 960, 720}},      // 3 x 3.6 per pixel
                                               Window{1000, 600, {100, 0, 800, 600}},   // wide: pillarbox
                                               Window{640, 800, {0, 160, 640, 480}},    // tall: letterbox
                                               Window{1280, 1024, {0, 32, 1280, 960}},
                                               Window{700, 500, {16, 0, 667, 500}}),    // no whole scale at all
                             ::testing::Values(SdlScreen::Path::kSurface, SdlScreen::Path::kRenderer)),
                         [](const auto& info) {
                           const Window& w = std::get<0>(info.param);
                           return std::to_string(w.w) + "x" + std::to_string(w.h) +
                                  (std::get<1>(info.param) == SdlScreen::Path::kSurface ? "Surface" : "Renderer");
                         });

TEST_F(SdlScreenTest, WithoutAPictureTheWindowIsBlack) {
  for (auto path : {SdlScreen::Path::kSurface, SdlScreen::Path::kRenderer}) {
    std::string error;
    auto screen = SdlScreen::Open("test", 640, 480, error, path);
    ASSERT_TRUE(screen) << error;
    EXPECT_TRUE(screen->SetPicture(Picture([](int, int, int) { return uint8_t(200); }).data()));
    EXPECT_TRUE(screen->ClearPicture());
    EXPECT_FALSE(screen->ClearPicture()) << "black already";
    Shot shot;
    shot.rgb = screen->ReadPixels(shot.width, shot.height);
    ASSERT_EQ(shot.rgb.size(), 640u * 480u * 3u);
    for (uint8_t v : shot.rgb) ASSERT_EQ(v, 0);
  }
}

// A picture identical to the one shown asks for nothing; one changed pixel
// is a new picture.
TEST_F(SdlScreenTest, TheSamePictureAgainIsNoChange) {
  std::string error;
  auto screen = SdlScreen::Open("test", 960, 720, error, SdlScreen::Path::kSurface);
  ASSERT_TRUE(screen) << error;
  std::vector<uint8_t> picture = Picture([](int x, int y, int c) { return uint8_t(x * 3 + y + c); });
  EXPECT_TRUE(screen->SetPicture(picture.data()));
  EXPECT_FALSE(screen->SetPicture(picture.data()));
  picture[picture.size() - 1] ^= 1;
  EXPECT_TRUE(screen->SetPicture(picture.data()));
  Shot shot;
  shot.rgb = screen->ReadPixels(shot.width, shot.height);
  EXPECT_EQ(shot.at(959, 719)[2], picture.back()) << "the last pixel, 3 x 3.6 screen pixels";
}

// Pictures that change in a few rows, one after another, are sent as those
// rows alone; the window then shows exactly what it shows for the last
// picture drawn whole, in the X server too.
TEST_F(SdlScreenTest, ChangedRowsShowAsTheWholePicture) {
  for (auto path : {SdlScreen::Path::kSurface, SdlScreen::Path::kRenderer}) {
    std::string error;
    auto screen = SdlScreen::Open("test", 960, 720, error, path);
    ASSERT_TRUE(screen) << error;
    std::vector<uint8_t> picture = Picture([](int x, int y, int c) { return uint8_t(x * 3 + y + c); });
    screen->SetPicture(picture.data());
    screen->Present();
    for (int step = 1; step <= 3; ++step) {
      for (int y : {10 * step, 10 * step + 1, 199})
        for (int x = 0; x < 320 * 3; ++x) picture[size_t(y) * 960 + size_t(x)] ^= uint8_t(0x55 * step);
      EXPECT_TRUE(screen->SetPicture(picture.data()));
      screen->Present();
    }
    Shot shot;
    shot.rgb = screen->ReadPixels(shot.width, shot.height);
    Shot whole = Screenshot(960, 720, picture, path);
    ASSERT_EQ(shot.rgb.size(), whole.rgb.size());
    EXPECT_TRUE(shot.rgb == whole.rgb);
    if (path == SdlScreen::Path::kSurface) {
      EXPECT_TRUE(ServerPixels(screen->window(), 960, 720) == whole.rgb) << "the window system shows it";
    }
  }
}

// Without a GPU (Xvfb offers no direct rendering) the window is drawn
// through its own surface, and no OpenGL is loaded on the way.
TEST_F(SdlScreenTest, WithoutAGpuNoOpenGlIsLoaded) {
  if (getenv("SDL_RENDER_DRIVER")) GTEST_SKIP() << "a renderer is asked for";
  auto gl_loaded = [] { return dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD) != nullptr; };
  const bool gl_before = gl_loaded();
  std::string error;
  auto screen = SdlScreen::Open("test", 960, 720, error);
  ASSERT_TRUE(screen) << error;
  EXPECT_EQ(screen->path_name(), "window surface");
  EXPECT_FALSE(screen->uses_renderer());
  screen->SetPicture(Picture([](int, int, int) { return uint8_t(1); }).data());
  screen->Present();
  if (!gl_before) {
    EXPECT_FALSE(gl_loaded());
  }
}

}  // namespace
}  // namespace host
