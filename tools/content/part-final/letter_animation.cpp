#include "tools/content/part-final/letter_animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "tools/content/glyph/glyph_rasterizer.h"
#include "tools/content/glyph/plane_strips.h"
#include "tools/content/part-final/final_layout.h"

namespace content {
namespace {

constexpr int kSub = 6;                // subpixels across and down each pixel
constexpr double kCentreX = 12.5;      // the middle of columns 1-23
constexpr double kCentreY = 12.0;      // the axis of the turn, between rows 11 and 12
constexpr int kBigSize = 256;          // the outline is rasterized this large, then sampled

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Normalized(Vec3 a) {
  double n = std::sqrt(Dot(a, a));
  return n > 0 ? Vec3{a.x / n, a.y / n, a.z / n} : a;
}

// The letter's outline as a smooth inside-ness, sampled in frame pixels:
// x to the right, v upwards from the axis of the turn.
class Outline {
 public:
  Outline(const FontFace& font, char letter, const LetterStyle& style) {
    const int cell = kBigSize * 2;
    big_ = RasterizeGlyph(font, static_cast<char32_t>(letter), GlyphCell{cell, cell, cell * 3 / 4},
                          GlyphStyle{static_cast<double>(kBigSize), 0.0, false});
    int x0 = cell, x1 = -1, y0 = cell, y1 = -1;
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        if (big_.at(x, y) < 128) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    if (x1 < 0) throw std::runtime_error(std::string("letter '") + letter + "' has no ink");
    scale_y_ = style.height / (y1 + 1 - y0);
    scale_x_ = std::min(scale_y_, style.max_width / (x1 + 1 - x0));
    mid_x_ = (x0 + x1 + 1) / 2.0;
    mid_y_ = (y0 + y1 + 1) / 2.0;
  }

  // 0 outside, 1 inside, smooth across the edge.
  double At(double x, double v) const {
    double bx = mid_x_ + (x - kCentreX) / scale_x_ - 0.5;
    double by = mid_y_ - v / scale_y_ - 0.5;
    int ix = static_cast<int>(std::floor(bx));
    int iy = static_cast<int>(std::floor(by));
    double fx = bx - ix, fy = by - iy;
    auto g = [&](int px, int py) { return big_.Get(px, py, 0) / 255.0; };
    return (g(ix, iy) * (1 - fx) + g(ix + 1, iy) * fx) * (1 - fy) +
           (g(ix, iy + 1) * (1 - fx) + g(ix + 1, iy + 1) * fx) * fy;
  }

  // The outward direction of the edge (or of the bevel) near (x, v).
  void Outward(double x, double v, double reach, double& nx, double& nv) const {
    nx = -(At(x + reach, v) - At(x - reach, v)) / (2 * reach);
    nv = -(At(x, v + reach) - At(x, v - reach)) / (2 * reach);
  }

 private:
  Coverage big_;
  double scale_x_ = 1, scale_y_ = 1, mid_x_ = 0, mid_y_ = 0;
};

// A point of the letter's surface in its own frame (x right, v up from the
// axis, w towards the viewer when upright) with its outward normal.
struct SurfacePoint {
  double x, v, w;
  double nx, nv, nw;
  bool side;
};

constexpr double kSurfaceStep = 1.0 / 12;  // finer than the subpixels, so the splats leave no holes

// Where a line of samples crosses the outline's edge (between inside-ness a
// at t = 0 and b at t = 1).
double EdgeAt(double a, double b) { return (0.5 - a) / (b - a); }

void AddWall(const Outline& outline, double x, double v, double half_depth, std::vector<SurfacePoint>& out) {
  double nx, nv;
  outline.Outward(x, v, 0.25, nx, nv);
  double n = std::hypot(nx, nv);
  if (n < 1e-6) return;
  for (double w = -half_depth; w <= half_depth + 1e-9; w += kSurfaceStep) {
    out.push_back({x, v, w, nx / n, nv / n, 0, true});
  }
}

// The solid letter as points: both faces (bevelled near their edges) and
// the walls between them, found along columns and along rows.
std::vector<SurfacePoint> LetterSurface(const Outline& outline, const LetterStyle& style) {
  std::vector<SurfacePoint> out;
  const double half_depth = style.depth / 2;
  const double x0 = 1, x1 = kLetterWidth - 2, v0 = -kCentreY, v1 = kCentreY;
  for (double x = x0 + kSurfaceStep / 2; x < x1; x += kSurfaceStep) {
    double prev = outline.At(x, v0);
    for (double v = v0 + kSurfaceStep; v <= v1; v += kSurfaceStep) {
      double m = outline.At(x, v);
      if (m >= 0.5) {
        double bx, bv;
        outline.Outward(x, v, style.bevel_reach, bx, bv);
        bx *= style.bevel;
        bv *= style.bevel;
        out.push_back({x, v, half_depth, bx, bv, 1, false});
        out.push_back({x, v, -half_depth, bx, bv, -1, false});
      }
      if ((m >= 0.5) != (prev >= 0.5)) {
        AddWall(outline, x, v - kSurfaceStep + EdgeAt(prev, m) * kSurfaceStep, half_depth, out);
      }
      prev = m;
    }
  }
  for (double v = v0 + kSurfaceStep / 2; v < v1; v += kSurfaceStep) {
    double prev = outline.At(x0, v);
    for (double x = x0 + kSurfaceStep; x <= x1; x += kSurfaceStep) {
      double m = outline.At(x, v);
      if ((m >= 0.5) != (prev >= 0.5)) {
        AddWall(outline, x - kSurfaceStep + EdgeAt(prev, m) * kSurfaceStep, v, half_depth, out);
      }
      prev = m;
    }
  }
  return out;
}

// Sky above, ground below, as a polished surface mirrors them: brightest
// at the horizon, the ground dark just beneath it.
double Environment(double ry) {
  if (ry >= 0) return 1.0 - 0.4 * std::sqrt(std::min(ry, 1.0));
  return 0.08 + 0.45 * std::sqrt(std::min(-ry, 1.0));
}

// What the eye sees of one subpixel: the nearest surface point's normal and
// position, and whether it lies on a wall.
struct Sample {
  double z = -1e9;
  Vec3 normal, position;
  bool side = false;
};

constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

LetterStyle ParseLetterStyle(const std::vector<Statement>& statements, ColourRange face, ColourRange side) {
  LetterStyle st;
  st.face = face;
  st.side = side;
  bool found = false;
  for (const Statement& s : statements) {
    if (s.keyword != "letters") s.Fail("unknown statement '" + s.keyword + "'");
    found = true;
    st.font = s.Text("font", st.font);
    st.height = s.Number("height", st.height);
    st.max_width = s.Number("max_width", st.max_width);
    st.depth = s.Number("depth", st.depth);
    st.eye = s.Number("eye", st.eye);
    st.bevel = s.Number("bevel", st.bevel);
    st.bevel_reach = s.Number("bevel_reach", st.bevel_reach);
    st.light_x = s.Number("light_x", st.light_x);
    st.light_y = s.Number("light_y", st.light_y);
    st.light_z = s.Number("light_z", st.light_z);
    st.ambient = s.Number("ambient", st.ambient);
    st.diffuse = s.Number("diffuse", st.diffuse);
    st.specular = s.Number("specular", st.specular);
    st.shininess = s.Number("shininess", st.shininess);
    st.chrome = s.Number("chrome", st.chrome);
    st.chrome_spread = s.Number("chrome_spread", st.chrome_spread);
    st.side_light = s.Number("side_light", st.side_light);
    if (st.height <= 0 || st.depth <= 0 || st.max_width > kLetterWidth - 3) {
      s.Fail("a letter is taller than 0, deeper than 0 and at most 23 pixels wide");
    }
    if (st.eye <= 2 * std::hypot(st.height, st.depth)) s.Fail("the eye stands well away from the letter");
  }
  if (!found) throw DescriptionError("the letter style has no 'letters' statement");
  return st;
}

std::vector<IndexedImage> TurnLetter(const FontFace& font, char letter, const LetterStyle& style) {
  Outline outline(font, letter, style);
  const std::vector<SurfacePoint> surface = LetterSurface(outline, style);
  const Vec3 light = Normalized({style.light_x, style.light_y, style.light_z});
  // Subpixels of the frame and a margin around it, to tell a letter that
  // would leave its frame.
  constexpr int kMargin = 4;
  const int width = (kLetterWidth + 2 * kMargin) * kSub, height = (kLetterHeight + 2 * kMargin) * kSub;

  std::vector<IndexedImage> frames;
  for (int f = 0; f < kLetterFrames; ++f) {
    const double angle = 2 * std::numbers::pi * f / kLetterFrames;
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<Sample> samples(static_cast<size_t>(width) * height);
    for (const SurfacePoint& p : surface) {
      // Turned about the horizontal axis (the top comes towards the eye
      // first), then seen in perspective from the eye on the axis of view.
      Vec3 at{p.x - kCentreX, p.v * c - p.w * s, p.v * s + p.w * c};
      Vec3 n = Normalized({p.nx, p.nv * c - p.nw * s, p.nv * s + p.nw * c});
      Vec3 to_eye = Normalized({-at.x, -at.y, style.eye - at.z});
      if (Dot(n, to_eye) <= 0) continue;
      double scale = style.eye / (style.eye - at.z);
      double sx = kCentreX + at.x * scale + kMargin, sy = kCentreY - at.y * scale + kMargin;
      int bx = static_cast<int>(std::floor(sx * kSub)), by = static_cast<int>(std::floor(sy * kSub));
      if (bx < 0 || by < 0 || bx >= width || by >= height) {
        throw std::runtime_error(std::string("letter '") + letter + "' leaves its frame as it turns");
      }
      Sample& d = samples[static_cast<size_t>(by) * width + bx];
      if (at.z <= d.z) continue;
      d = Sample{at.z, n, at, p.side};
    }
    IndexedImage frame(kLetterWidth, kLetterHeight, 0);
    for (int py = -kMargin; py < kLetterHeight + kMargin; ++py) {
      for (int px = -kMargin; px < kLetterWidth + kMargin; ++px) {
        double light_sum = 0;
        int face_hits = 0, side_hits = 0;
        for (int j = 0; j < kSub; ++j) {
          for (int i = 0; i < kSub; ++i) {
            const Sample& d = samples[static_cast<size_t>((py + kMargin) * kSub + j) * width + (px + kMargin) * kSub + i];
            if (d.z <= -1e8) continue;
            Vec3 view = Normalized({-d.position.x, -d.position.y, style.eye - d.position.z});
            Vec3 half = Normalized({light.x + view.x, light.y + view.y, light.z + view.z});
            double nv = Dot(d.normal, view);
            double ry = 2 * nv * d.normal.y - view.y;  // the mirrored ray's height
            double value = style.ambient + style.diffuse * std::max(0.0, Dot(d.normal, light)) +
                           style.specular * std::pow(std::max(0.0, Dot(d.normal, half)), style.shininess) +
                           style.chrome * Environment(ry * style.chrome_spread);
            if (d.side) {
              value *= style.side_light;
              ++side_hits;
            } else {
              ++face_hits;
            }
            light_sum += std::clamp(value, 0.0, 1.0);
          }
        }
        if (face_hits + side_hits == 0) continue;
        bool inside = px >= 1 && px < kLetterWidth - 2 && py >= 0 && py < kLetterHeight;
        if (!inside) throw std::runtime_error(std::string("letter '") + letter + "' leaves its frame as it turns");
        // Partly covered pixels darken towards the black around the letter.
        double level = light_sum / (kSub * kSub);
        const ColourRange& range = face_hits >= side_hits ? style.face : style.side;
        double position = level * (range.count - 1) + (kBayer[py % 4][px % 4] + 0.5) / 16.0 - 0.5;
        int index = std::clamp(static_cast<int>(std::lround(position)), 0, range.count - 1);
        frame.at(px, py) = static_cast<uint8_t>(range.first + index);
      }
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

std::vector<uint8_t> LetterAnimationBytes(const std::vector<IndexedImage>& frames) {
  std::vector<uint8_t> out;
  for (const IndexedImage& f : frames) {
    std::vector<uint8_t> strips = PlaneStrips(f);
    out.insert(out.end(), strips.begin(), strips.end());
  }
  return out;
}

}  // namespace content
