// The pictures of the shows: each lays its moving parts into the cycling
// window's entries 22..47 so that the cycling runs light through them, and
// paints the rest in the fixed colours 1..20 (a deep blue ramp and a copper
// ramp), dithered.
//
// Entry 22 + j shows ramp colour k + j at cycle position k, so whatever
// lies in entry j now shows next in entry j - 1: light moves from the high
// entries towards the low ones.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/content/glyph/font_face.h"
#include "tools/content/glyph/glyph_rasterizer.h"
#include "tools/content/intro/intro_content.h"
#include "tools/content/picture/image_ops.h"
#include "tools/content/picture/ramp_quantizer.h"
#include "tools/content/text/description.h"

namespace content {
namespace {

constexpr int kDeep = 0, kCopper = 1;  // ramp ids of the fixed colours
const std::vector<ColourRange> kFixedRanges = {ColourRange{1, 10}, ColourRange{11, 10}};
constexpr int kWindowEntries = kCycleWindowLast - kCycleWindowFirst + 1;  // 26

// The fixed parts of a picture, as ramp positions; window entries go into
// `window` (0 = none).
struct ShowCanvas {
  Image<double> position{kIntroWidth, kIntroHeight, 0.0};
  Image<int> ramp{kIntroWidth, kIntroHeight, kNoRamp};
  IndexedImage direct{kIntroWidth, kIntroHeight, 0};

  void Fixed(int x, int y, int r, double t) {  // t 0..1 along the ramp
    ramp.at(x, y) = r;
    position.at(x, y) = std::clamp(t, 0.0, 1.0) * 9.0;
    direct.at(x, y) = 0;
  }
  void Window(int x, int y, int j) {
    ramp.at(x, y) = kNoRamp;
    direct.at(x, y) = uint8_t(kCycleWindowFirst + std::clamp(j, 0, kWindowEntries - 1));
  }
  void Value(int x, int y, uint8_t v) {
    ramp.at(x, y) = kNoRamp;
    direct.at(x, y) = v;
  }

  IndexedImage Result() const {
    IndexedImage out = DitherPositions(position, ramp, kFixedRanges, Dither::Ordered);
    for (size_t i = 0; i < out.pixels.size(); ++i)
      if (ramp.pixels[i] == kNoRamp) out.pixels[i] = direct.pixels[i];
    for (int y = 0; y < kShowBlankRows; ++y)
      for (int x = 0; x < kIntroWidth; ++x) out.at(x, y) = 0;
    return out;
  }
};

// A copper frame round rows 10..199: lit from the upper left.
bool Frame(ShowCanvas& c, int x, int y, int width) {
  int inner_left = width, inner_right = kIntroWidth - 1 - width;
  int inner_top = kShowBlankRows + width, inner_bottom = kIntroHeight - 1 - width;
  if (x >= inner_left && x <= inner_right && y >= inner_top && y <= inner_bottom) return false;
  int from_left = x, from_top = y - kShowBlankRows;
  int from_right = kIntroWidth - 1 - x, from_bottom = kIntroHeight - 1 - y;
  int edge = std::min({from_left, from_top, from_right, from_bottom});
  double t = 0.5;
  if (edge == from_top || edge == from_left) t = 0.95 - 0.12 * edge;   // lit rim
  else t = 0.35 - 0.04 * edge;                                          // shaded rim
  if (edge == width - 1) t = 0.15;                                      // the groove inside
  c.Fixed(x, y, kCopper, t);
  return true;
}

}  // namespace

// A tunnel of 26 lit frames running into the depth; the cycling sends
// pulses of light down it.
IndexedImage DrawCyclingPicture1() {
  ShowCanvas c;
  const double cx = 160, cy = 106, w = 146, h = 86;
  for (int y = kShowBlankRows; y < kIntroHeight; ++y) {
    for (int x = 0; x < kIntroWidth; ++x) {
      if (Frame(c, x, y, 6)) continue;
      double dx = std::abs(x + 0.5 - cx) / w, dy = std::abs(y + 0.5 - cy) / h;
      double m = std::pow(std::pow(dx, 4) + std::pow(dy, 4), 0.25);  // 1 at the outer frame
      // Frame i lies at m_i = 0.12 + 0.88 (1 - i / 26)^1.3: near frames wide
      // apart, far ones close together, none thinner than two pixels.
      double u = std::clamp((m - 0.12) / 0.88, 0.0, 1.0);
      double ring = (1.0 - std::pow(u, 1.0 / 1.3)) * kWindowEntries;
      int i = int(std::floor(ring));
      double off = ring - i;
      if (m <= 1.0 && m > 0.12 && i < kWindowEntries && off > 0.4) {
        c.Window(x, y, kWindowEntries - 1 - i);  // the light runs inwards
        continue;
      }
      // The walls between the frames: lit from above, darker with depth;
      // the corners outside the nearest frame in shadow.
      double side = dy * w > dx * h ? (y < cy ? 1.0 : 0.5) : 0.75;
      double t = m > 1.0 ? 0.3 + 0.2 * side : side * (0.15 + 0.8 * std::pow(std::min(u, 1.0), 0.8));
      if (m <= 0.12) t = 0.0;
      c.Fixed(x, y, kDeep, t);
    }
  }
  return c.Result();
}

// A sun setting into the sea between two copper mountains: its rings
// radiate outwards and its glints in the water roll towards the viewer.
IndexedImage DrawCyclingPicture2() {
  ShowCanvas c;
  const double sun_x = 160, sun_y = 104, sun_r = 46, horizon = 122;
  for (int y = kShowBlankRows; y < kIntroHeight; ++y) {
    for (int x = 0; x < kIntroWidth; ++x) {
      double fx = x + 0.5, fy = y + 0.5;
      if (fy < horizon) {
        // Mountains on both sides, lit by the sun on their inner slopes.
        double dist = std::abs(fx - sun_x);
        double ridge = horizon - std::max(0.0, (dist - 70) * 0.55) - 6 * std::sin(fx * 0.09) -
                       3 * std::sin(fx * 0.23 + 1);
        if (dist > 70 && fy > ridge) {
          double lit = std::clamp(1.0 - (fy - ridge) / 22.0, 0.0, 1.0);
          double toward_sun = (fx < sun_x) ? 0.7 : 0.45;
          c.Fixed(x, y, kCopper, 0.08 + lit * toward_sun + 0.1 * std::sin(fx * 0.7 + fy * 0.3));
          continue;
        }
        double dx = fx - sun_x, dy = fy - sun_y;
        double r = std::sqrt(dx * dx + dy * dy);
        // The sun, its lower half cut by bands of sky.
        bool cut = fy > sun_y + 4 && std::fmod(fy - sun_y, 9.0) < 1.0 + (fy - sun_y) / 12.0;
        if (r < sun_r && !cut) {
          c.Window(x, y, int((1.0 - r / sun_r) * kWindowEntries));  // rings move outwards
          continue;
        }
        // The sky: black above, deep blue, bright at the horizon and round the sun.
        double t = std::pow((fy - kShowBlankRows) / (horizon - kShowBlankRows), 1.6) * 0.85;
        t += 0.35 * std::exp(-(r - sun_r) * (r - sun_r) / 500.0);
        c.Fixed(x, y, kDeep, t);
        continue;
      }
      // The sea: the sun's path of glints, narrowing to the horizon.
      double depth = (fy - horizon) / (kIntroHeight - horizon);  // 0 far .. 1 near
      double half = 12 + 60 * depth;
      double wave = std::sin(fx * (0.35 - 0.2 * depth) + std::pow(fy - horizon, 1.3) * 0.9);
      if (std::abs(fx - sun_x) < half * (0.85 + 0.15 * wave) && wave > -0.1) {
        c.Window(x, y, int((1.0 - depth) * kWindowEntries));  // glints roll towards the viewer
        continue;
      }
      double t = 0.55 - 0.45 * depth + 0.18 * wave;
      c.Fixed(x, y, kDeep, t);
    }
  }
  return c.Result();
}

// "THE END" with a sheen that the cycling runs across its letters, a copper
// rim and a black drop shadow (colour 101), and the makers' name below.
IndexedImage DrawClosingPicture(const std::string& data_dir, const std::string& font_dir) {
  std::vector<Statement> lines = ReadDescription(data_dir + "/closing_title.txt");
  ShowCanvas c;
  // The background: a dark blue fading up towards the bottom, in the frame.
  for (int y = kShowBlankRows; y < kIntroHeight; ++y)
    for (int x = 0; x < kIntroWidth; ++x)
      if (!Frame(c, x, y, 5)) {
        // Veils of light drifting across the sky.
        double veil = 0.5 + 0.5 * std::sin(x * 0.029 + 2.2 * std::sin(y * 0.047) + 0.6 * std::sin(x * 0.011 + y * 0.03));
        c.Fixed(x, y, kDeep, 0.05 + 0.45 * std::pow((y - 10) / 190.0, 2.0) + 0.22 * veil * veil);
      }

  // A floor of copper lines running to a horizon, under the words.
  for (const Statement& s : lines) {
    if (s.keyword != "floor") continue;
    const int horizon = s.Integer("horizon"), bottom = kIntroHeight - 6;
    const double spacing = s.Number("ray_spacing");
    for (int y = horizon; y < bottom; ++y) {
      double near = (y + 0.5 - horizon) / (bottom - horizon);  // 0 at the horizon .. 1 in front
      double z = 1.0 / (near + 0.08);
      double z_per_row = z * z / (bottom - horizon);  // how far one row reaches
      double sp = s.Number("depth_spacing");
      bool depth_line = std::fmod(z + s.Number("depth_phase", 0.0), sp) < std::min(1.3 * z_per_row, 0.45 * sp);
      for (int x = 6; x < kIntroWidth - 6; ++x) {
        double ground = (x + 0.5 - 160.0) * z;  // the floor's own x
        double ray = std::abs(std::remainder(ground, spacing));
        bool line = depth_line || ray < 0.7 * z;
        double glow = near < 0.15 ? near / 0.15 : 1.0;  // lines fade into the horizon
        if (line) c.Fixed(x, y, kCopper, (0.2 + 0.75 * near) * glow);
        else c.Fixed(x, y, kDeep, 0.1 + 0.3 * (1.0 - near));
      }
    }
  }

  // Stars: copper points, the brighter ones with a cross.
  for (const Statement& s : lines) {
    if (s.keyword != "stars") continue;
    uint32_t seed = uint32_t(s.Integer("seed"));
    auto next = [&seed](int n) {
      seed = seed * 1664525u + 1013904223u;
      return int((seed >> 8) % uint32_t(n));
    };
    for (int k = 0; k < s.Integer("count"); ++k) {
      int x = 8 + next(kIntroWidth - 16), y = kShowBlankRows + 8 + next(s.Integer("above") - kShowBlankRows - 10);
      double level = 0.4 + 0.6 * next(100) / 100.0;
      c.Fixed(x, y, kCopper, level);
      if (level > 0.8)
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) c.Fixed(x + dx, y + dy, kCopper, level - 0.45);
    }
  }

  bool first_text = true;
  for (const Statement& s : lines) {
    if (s.keyword != "text") continue;
    FontFace font(font_dir + "/" + s.Text("font"));
    GlyphStyle style{s.Number("size")};
    int baseline = s.Integer("baseline");
    TextLayout layout{int(s.Number("size") * 1.3), int(s.Number("size")), s.Number("tracking", 0.0), 4};
    Coverage text = RasterizeText(font, s.Word(0), style, layout);
    Image<double> ink = ToUnit(text);
    Image<double> rim = Dilate(ink, 1.6);
    Image<double> shadow = Shift(Dilate(ink, 1.6), 4, 4);
    int left = (kIntroWidth - text.width) / 2, top = baseline - layout.baseline;
    bool sheen = first_text;
    first_text = false;
    for (int ty = 0; ty < text.height; ++ty) {
      for (int tx = 0; tx < text.width; ++tx) {
        int x = left + tx, y = top + ty;
        if (x < 6 || x >= kIntroWidth - 6 || y < kShowBlankRows + 6 || y >= kIntroHeight - 6) continue;
        if (ink.at(tx, ty) > 0.5) {
          if (sheen) {
            double along = (tx + 0.6 * ty) / (text.width + 0.6 * text.height);
            c.Window(x, y, int(along * kWindowEntries));  // the sheen runs to the left
          } else {
            c.Fixed(x, y, kCopper, 0.95 - 0.5 * ty / text.height);
          }
        } else if (rim.at(tx, ty) > 0.35) {
          double lit = ink.Get(tx + 1, ty + 1) > 0.5 ? 0.9 : 0.3;  // upper left edges catch the light
          c.Fixed(x, y, kCopper, lit);
        } else if (shadow.Get(tx, ty) > 0.35) {
          c.Value(x, y, uint8_t(kClosingBlack));
        }
      }
    }
  }
  return c.Result();
}

}  // namespace content
