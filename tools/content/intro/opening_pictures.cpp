// The opening's hand and the two forms of its lightning, drawn as shapes
// and lit, then dithered into their ramps of OpeningPalette.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/content/intro/intro_content.h"
#include "tools/content/picture/ramp_quantizer.h"

namespace content {
namespace {

constexpr int kSuper = 3;  // subpixels a side

// A tapering tube between two points, `z` above the picture plane.
struct Tube {
  double ax, ay, ar, bx, by, br, z;
  int part;          // tubes of one part (a finger, the arm) join without a crease
  bool tip = false;  // the last joint of a finger: it carries a nail
};

struct TubeHit {
  bool inside = false;
  double height = 0.0;
  double nx = 0.0, ny = 0.0, nz = 1.0;
  double along = 0.0;  // 0 at a, 1 at b
};

TubeHit HitTube(const Tube& t, double x, double y) {
  double dx = t.bx - t.ax, dy = t.by - t.ay;
  double len2 = dx * dx + dy * dy;
  double s = len2 > 0 ? std::clamp(((x - t.ax) * dx + (y - t.ay) * dy) / len2, 0.0, 1.0) : 0.0;
  double cx = t.ax + s * dx, cy = t.ay + s * dy;
  double r = t.ar + s * (t.br - t.ar);
  double ex = x - cx, ey = y - cy;
  double d = std::sqrt(ex * ex + ey * ey);
  TubeHit hit;
  if (d >= r) return hit;
  double hz = std::sqrt(1.0 - (d / r) * (d / r));
  hit.inside = true;
  hit.height = t.z + r * hz;
  hit.nx = ex / r;
  hit.ny = ey / r;
  hit.nz = hz;
  hit.along = s;
  return hit;
}

// The right forearm in a sleeve comes in from the upper right corner; the
// hand hangs down to the left, the index finger stretched out, the others
// curled a little below it, the thumb under the palm.
std::vector<Tube> HandTubes() {
  return {
      {350, -34, 24, 272, 14, 20, 0, 0},      // sleeve
      {278, 12, 15.5, 240, 35, 12.5, 1, 1},   // forearm
      {242, 35, 13, 219, 49, 15, 2, 2},       // palm
      {228, 50, 7.5, 213, 62, 6.2, 6, 3},     // thumb
      {213, 62, 6.2, 199, 67, 4.8, 6.5, 3, true},
      {214, 46, 6.2, 196, 56, 5.5, 4, 4},     // index finger
      {196, 56, 5.5, 181, 63, 4.8, 4.5, 4},
      {181, 63, 4.8, 167, 69, 4.1, 5, 4, true},
      {217, 52, 6.2, 201, 65, 5.5, 3, 5},     // middle finger
      {201, 65, 5.5, 190, 75, 4.8, 3.5, 5},
      {190, 75, 4.8, 183, 85, 4.1, 4, 5, true},
      {222, 56, 5.8, 208, 70, 5.1, 2.5, 6},   // ring finger
      {208, 70, 5.1, 200, 80, 4.6, 3, 6},
      {200, 80, 4.6, 197, 89, 3.9, 3.5, 6, true},
      {216, 44, 4.0, 216, 44, 4.0, 4.6, 8},   // knuckles
      {220, 49, 4.0, 220, 49, 4.0, 3.6, 8},
      {224, 53, 3.6, 224, 53, 3.6, 3.1, 8},
      {228, 57, 3.2, 228, 57, 3.2, 2.6, 8},
      {227, 59, 5.0, 217, 72, 4.5, 2, 7},     // little finger
      {217, 72, 4.5, 212, 80, 4.0, 2.5, 7},
      {212, 80, 4.0, 211, 87, 3.4, 3, 7, true},
  };
}

struct Vec {
  double x, y, z;
};

Vec Unit(Vec v) {
  double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / n, v.y / n, v.z / n};
}

double DotV(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Brightness 0..1 of the hand at one subpixel, or -1 outside it.
double HandBrightness(const std::vector<Tube>& tubes, double x, double y) {
  TubeHit best, second;  // the highest tube, and the highest of another part
  size_t best_index = 0;
  std::vector<TubeHit> hits(tubes.size());
  for (size_t i = 0; i < tubes.size(); ++i) {
    hits[i] = HitTube(tubes[i], x, y);
    if (hits[i].inside && (!best.inside || hits[i].height > best.height)) {
      best = hits[i];
      best_index = i;
    }
  }
  for (size_t i = 0; i < tubes.size(); ++i)
    if (hits[i].inside && tubes[i].part != tubes[best_index].part && (!second.inside || hits[i].height > second.height))
      second = hits[i];
  if (!best.inside) return -1.0;
  const Tube& t = tubes[best_index];
  Vec n = Unit({best.nx, best.ny, best.nz});
  const Vec key = Unit({-0.45, -0.65, 0.62});   // from the upper left
  const Vec rim = Unit({-0.55, 0.75, 0.25});    // the lightning's glow below
  const Vec view{0, 0, 1};
  // Skin: light wraps softly round the forms, with a small sheen.
  double diffuse = std::max(0.0, (DotV(n, key) + 0.25) / 1.25);
  Vec reflect{2 * DotV(n, key) * n.x - key.x, 2 * DotV(n, key) * n.y - key.y, 2 * DotV(n, key) * n.z - key.z};
  double specular = std::pow(std::max(0.0, DotV(reflect, view)), 10.0);
  double b = 0.06 + 0.78 * diffuse + 0.22 * specular + 0.25 * std::max(0.0, DotV(n, rim));
  if (best_index == 0) b *= 0.82 + 0.18 * std::sin(best.along * 19.0 + best.nx * 2.0);  // sleeve folds
  if (best_index == 0 && best.along > 0.86) b *= 0.6;                                   // the cuff
  if (t.tip && best.along > 0.55 && best.nz > 0.55 && best.ny < 0.1) b += 0.16;         // nail
  if (second.inside) b *= 0.5 + 0.5 * std::min(1.0, (best.height - second.height) / 2.5);  // creases
  return std::clamp(b, 0.0, 1.0);
}

// A small deterministic generator for the lightning's jags.
struct Jitter {
  uint32_t state;
  double Next() {  // -1..1
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / double(1u << 24) * 2.0 - 1.0;
  }
};

struct Segment {
  double x0, y0, x1, y1, weight;
};

void Subdivide(std::vector<Segment>& out, double x0, double y0, double x1, double y1, double weight,
               int depth, Jitter& jitter) {
  double dx = x1 - x0, dy = y1 - y0;
  double len = std::sqrt(dx * dx + dy * dy);
  if (depth == 0 || len < 3.0) {
    out.push_back({x0, y0, x1, y1, weight});
    return;
  }
  double off = jitter.Next() * len * 0.28;
  double mx = (x0 + x1) / 2 - dy / len * off, my = (y0 + y1) / 2 + dx / len * off;
  Subdivide(out, x0, y0, mx, my, weight, depth - 1, jitter);
  Subdivide(out, mx, my, x1, y1, weight, depth - 1, jitter);
}

double SegmentDistance(const Segment& s, double x, double y) {
  double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
  double t = std::clamp(((x - s.x0) * dx + (y - s.y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  double ex = x - (s.x0 + t * dx), ey = y - (s.y0 + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

// The bolt leaves the index fingertip and strikes down to the lower left,
// through the wordmark; each form has its own jags and branches.
std::vector<Segment> BoltSegments(int form) {
  Jitter jitter{form == 1 ? 0x51u : 0xB7u};
  std::vector<Segment> segs;
  const double sx = 163, sy = 73, ex = 88, ey = 199;
  // The main channel through a few fixed knees, so both forms share a path.
  const double knees[][2] = {{sx, sy}, {150, 104}, {128, 128}, {117, 160}, {ex, ey}};
  for (int i = 0; i + 1 < 5; ++i)
    Subdivide(segs, knees[i][0], knees[i][1], knees[i + 1][0], knees[i + 1][1], 1.0, 4, jitter);
  // Branches from points of the channel.
  size_t main_count = segs.size();
  for (int b = 0; b < 4; ++b) {
    const Segment& from = segs[size_t((jitter.Next() * 0.5 + 0.5) * double(main_count - 1))];
    double angle = 1.2 + jitter.Next() * 1.1;  // downwards, to either side
    double len = 22 + 18 * (jitter.Next() * 0.5 + 0.5);
    double tx = from.x1 + std::cos(angle) * len * (b % 2 ? 1 : -1);
    double ty = from.y1 + std::sin(angle) * len;
    Subdivide(segs, from.x1, from.y1, tx, ty, 0.55, 3, jitter);
  }
  return segs;
}

}  // namespace

IndexedImage DrawHandPicture(const DacPalette&) {
  const std::vector<Tube> tubes = HandTubes();
  Image<double> positions(kIntroWidth, kIntroHeight, 0.0);
  Image<int> ramps(kIntroWidth, kIntroHeight, kNoRamp);
  const int count = kHandLast - kHandFirst + 1;
  for (int y = 0; y <= kHandLastRow; ++y) {
    for (int x = 0; x < kIntroWidth; ++x) {
      double sum = 0.0;
      int inside = 0;
      for (int sy = 0; sy < kSuper; ++sy) {
        for (int sx = 0; sx < kSuper; ++sx) {
          double b = HandBrightness(tubes, x + (sx + 0.5) / kSuper, y + (sy + 0.5) / kSuper);
          if (b < 0) continue;
          sum += b;
          ++inside;
        }
      }
      if (inside * 3 < kSuper * kSuper) continue;  // less than a third covered: black
      ramps.at(x, y) = 0;
      positions.at(x, y) = sum / (kSuper * kSuper) * (count - 1);
    }
  }
  return DitherPositions(positions, ramps, {ColourRange{kHandFirst, count}}, Dither::Ordered);
}

IndexedImage DrawBoltPicture(int form) {
  const std::vector<Segment> segs = BoltSegments(form);
  Image<double> positions(kIntroWidth, kIntroHeight, 0.0);
  Image<int> ramps(kIntroWidth, kIntroHeight, kNoRamp);
  const int count = kBoltLast - kBoltFirst + 1;
  for (int y = 0; y < kIntroHeight; ++y) {
    for (int x = 0; x < kIntroWidth; ++x) {
      double light = 0.0;
      for (const Segment& s : segs) {
        double d = SegmentDistance(s, x + 0.5, y + 0.5);
        if (d > 14) continue;
        double core = d < 0.8 * s.weight ? 1.0 : 0.0;
        double glow = s.weight * (0.7 * std::exp(-d * d / 8.0) + 0.3 * std::exp(-d * d / 60.0));
        light = std::max({light, core, glow});
      }
      if (light < 0.1) continue;
      ramps.at(x, y) = 0;
      positions.at(x, y) = std::min(light, 1.0) * (count - 1);
    }
  }
  return DitherPositions(positions, ramps, {ColourRange{kBoltFirst, count}}, Dither::Ordered);
}

}  // namespace content
