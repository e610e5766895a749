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

constexpr int kSub = 6;                // rays across and down each pixel
constexpr double kRunStep = 1.0 / 32;  // how finely a column of the outline is searched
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

// A run of the outline's inside along one column, with the outward
// directions of its two ends in the letter's plane.
struct Run {
  double v0 = 0, v1 = 0;         // bottom and top
  double nx0 = 0, nv0 = -1;      // at the bottom end
  double nx1 = 0, nv1 = 1;       // at the top end
};

std::vector<Run> ColumnRuns(const Outline& outline, double x) {
  std::vector<Run> runs;
  const double lo = -kCentreY, hi = kCentreY;
  double prev_v = lo, prev_m = outline.At(x, lo);
  bool inside = prev_m >= 0.5;
  Run run;
  if (inside) run.v0 = lo;
  auto set_normal = [&](double v, double& nx, double& nv, double fallback) {
    outline.Outward(x, v, 0.25, nx, nv);
    double n = std::hypot(nx, nv);
    if (n < 1e-6) {
      nx = 0;
      nv = fallback;
    } else {
      nx /= n;
      nv /= n;
    }
  };
  for (double v = lo + kRunStep; v <= hi + 1e-9; v += kRunStep) {
    double m = outline.At(x, v);
    bool now = m >= 0.5;
    if (now != inside) {
      double edge = prev_v + (0.5 - prev_m) / (m - prev_m) * (v - prev_v);
      if (now) {
        run.v0 = edge;
        set_normal(edge, run.nx0, run.nv0, -1);
      } else {
        run.v1 = edge;
        set_normal(edge, run.nx1, run.nv1, 1);
        runs.push_back(run);
      }
      inside = now;
    }
    prev_v = v;
    prev_m = m;
  }
  if (inside) {
    run.v1 = hi;
    runs.push_back(run);
  }
  return runs;
}

enum class Surface { None, Front, Back, Top, Bottom };

struct Hit {
  Surface surface = Surface::None;
  double z = -1e9;
  const Run* run = nullptr;
  double v = 0;  // where on the letter's plane the ray meets it
};

// Narrows [lo, hi] to where a <= alpha + beta * z <= b; `upper` names the
// bound that ends the interval at the front (the larger z).
bool Clip(double alpha, double beta, double a, double b, double& lo, double& hi, bool& upper_is_b) {
  if (std::fabs(beta) < 1e-12) return alpha >= a && alpha <= b;
  double za = (a - alpha) / beta, zb = (b - alpha) / beta;
  double low = std::min(za, zb), high = std::max(za, zb);
  lo = std::max(lo, low);
  if (high < hi) {
    hi = high;
    upper_is_b = beta > 0;
  }
  return true;
}

// The front-most point of the turned solid along the ray at height y (up).
Hit Trace(const std::vector<Run>& runs, double y, double c, double s, double half_depth) {
  Hit best;
  for (const Run& r : runs) {
    // v = y c + z s, w = -y s + z c in the letter's own frame.
    double lo = -1e9, hi = 1e9;
    bool v_upper_is_top = false, w_upper_is_front = false;
    double hi_before = hi;
    if (!Clip(y * c, s, r.v0, r.v1, lo, hi, v_upper_is_top)) continue;
    bool v_bounds = hi < hi_before;
    double hi_v = hi;
    if (!Clip(-y * s, c, -half_depth, half_depth, lo, hi, w_upper_is_front)) continue;
    if (lo > hi || hi <= best.z) continue;
    best.z = hi;
    best.run = &r;
    best.v = y * c + hi * s;
    if (v_bounds && hi == hi_v) {
      best.surface = v_upper_is_top ? Surface::Top : Surface::Bottom;
    } else {
      best.surface = w_upper_is_front ? Surface::Front : Surface::Back;
    }
  }
  return best;
}

// Sky above, ground below, as a chrome surface mirrors them.
double Environment(double ry) {
  if (ry >= 0) return 0.55 + 0.45 * std::sqrt(ry);
  double g = 1 + ry;
  return 0.3 * g * g * g;
}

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
    st.light_x = s.Number("light_x", st.light_x);
    st.light_y = s.Number("light_y", st.light_y);
    st.light_z = s.Number("light_z", st.light_z);
    st.ambient = s.Number("ambient", st.ambient);
    st.diffuse = s.Number("diffuse", st.diffuse);
    st.specular = s.Number("specular", st.specular);
    st.shininess = s.Number("shininess", st.shininess);
    st.chrome = s.Number("chrome", st.chrome);
    if (st.height <= 0 || st.depth <= 0 || st.max_width > kLetterWidth - 3) {
      s.Fail("a letter is taller than 0, deeper than 0 and at most 23 pixels wide");
    }
    if (std::hypot(st.height, st.depth) > kLetterHeight) s.Fail("a turning letter would leave its 24 rows");
  }
  if (!found) throw DescriptionError("the letter style has no 'letters' statement");
  return st;
}

std::vector<IndexedImage> TurnLetter(const FontFace& font, char letter, const LetterStyle& style) {
  Outline outline(font, letter, style);
  // Columns 0, 24 and 25 stay empty: only x in [1, 24) is searched.
  std::vector<std::vector<Run>> columns;
  for (int px = 1; px < kLetterWidth - 2; ++px) {
    for (int i = 0; i < kSub; ++i) columns.push_back(ColumnRuns(outline, px + (i + 0.5) / kSub));
  }
  const Vec3 light = Normalized({style.light_x, style.light_y, style.light_z});
  const Vec3 half = Normalized({light.x, light.y, light.z + 1});
  const double half_depth = style.depth / 2;

  std::vector<IndexedImage> frames;
  for (int f = 0; f < kLetterFrames; ++f) {
    const double angle = 2 * std::numbers::pi * f / kLetterFrames;
    const double c = std::cos(angle), s = std::sin(angle);
    IndexedImage frame(kLetterWidth, kLetterHeight, 0);
    for (int py = 0; py < kLetterHeight; ++py) {
      for (int px = 1; px < kLetterWidth - 2; ++px) {
        double light_sum = 0;
        int face_hits = 0, side_hits = 0;
        for (int i = 0; i < kSub; ++i) {
          const std::vector<Run>& runs = columns[(px - 1) * kSub + i];
          const double x = px + (i + 0.5) / kSub;
          for (int j = 0; j < kSub; ++j) {
            const double y = kCentreY - (py + (j + 0.5) / kSub);
            Hit hit = Trace(runs, y, c, s, half_depth);
            if (hit.surface == Surface::None) continue;
            // The surface's normal in the letter's frame (x, v, w) ...
            double nx = 0, nv = 0, nw = 0;
            switch (hit.surface) {
              case Surface::Front:
              case Surface::Back: {
                // Faces are bevelled near their edges.
                double bx, bv;
                outline.Outward(x, hit.v, 0.9, bx, bv);
                nx = bx * 0.9;
                nv = bv * 0.9;
                nw = hit.surface == Surface::Front ? 1 : -1;
                ++face_hits;
                break;
              }
              case Surface::Top:
                nx = hit.run->nx1;
                nv = hit.run->nv1;
                ++side_hits;
                break;
              case Surface::Bottom:
                nx = hit.run->nx0;
                nv = hit.run->nv0;
                ++side_hits;
                break;
              case Surface::None:
                break;
            }
            // ... turned with the letter.
            Vec3 n = Normalized({nx, nv * c - nw * s, nv * s + nw * c});
            double diffuse = std::max(0.0, Dot(n, light));
            double spec = std::pow(std::max(0.0, Dot(n, half)), style.shininess);
            double ry = 2 * n.z * n.y;  // the mirrored view ray's height
            double value = style.ambient + style.diffuse * diffuse + style.specular * spec +
                           style.chrome * Environment(ry);
            light_sum += std::clamp(value, 0.0, 1.0);
          }
        }
        int hits = face_hits + side_hits;
        if (hits == 0) continue;
        // Partly covered pixels darken towards the black around the letter.
        double level = light_sum / (kSub * kSub);
        const ColourRange& range = face_hits >= side_hits ? style.face : style.side;
        double position = level * (range.count - 1) + (kBayer[py % 4][px % 4] + 0.5) / 16.0;
        int index = std::clamp(static_cast<int>(std::floor(position)), 0, range.count - 1);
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
