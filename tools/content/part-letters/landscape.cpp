/*
 * Paints a landscape by running statements in order over two buffers of equal size: a level from 0
 * to 1 and a ramp number for each pixel. Sky, ranges and lake set both, while clouds and sun only
 * shift levels and keep the ramp beneath them. Later elements cover or mirror earlier ones, so
 * statement order is the depth order. PaintLandscape finally scales levels to fractional ramp
 * entries. All randomness comes from a hash of coordinates and seed, so the same description gives
 * the same picture.
 */
#include "tools/content/part-letters/landscape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/content/picture/canvas.h"

namespace content {
namespace {

// Mixes lattice point and seed in wrapping unsigned arithmetic, so negative coordinates work too.
// The low 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
double Hash(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / double(0x1000000);
}

double Smooth(double t) { return t * t * (3 - 2 * t); }

// Divides by b - a, so the two edges must differ.
double SmoothStep(double a, double b, double v) { return Smooth(std::clamp((v - a) / (b - a), 0.0, 1.0)); }

// Value noise on the integer lattice, 0..1.
double Noise(double x, double y, int seed) {
  // Floor, not truncation, keeps the fraction within 0..1 for negative coordinates, such as the
  // columns left of the picture that Range samples.
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  double fx = Smooth(x - x0), fy = Smooth(y - y0);
  double a = Hash(x0, y0, seed), b = Hash(x0 + 1, y0, seed);
  double c = Hash(x0, y0 + 1, seed), d = Hash(x0 + 1, y0 + 1, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Octaves of noise, each twice as fine and `roughness` times as strong.
double Fbm(double x, double y, int seed, int octaves, double roughness) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * Noise(x, y, seed + 17 * o);
    norm += amp;
    amp *= roughness;
    x *= 2.03;
    y *= 2.03;
  }
  // Dividing by the summed strengths keeps the result in 0..1 whatever the octave count; five
  // octaves at 0.5 sum to 1.9375.
  return sum / norm;
}

// Sharp crests: 1 where the noise crosses its middle.
double Ridged(double x, int seed, int octaves, double roughness) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Noise 0.5 gives 1, while 0 and 1 give 0; squaring narrows the crest, so noise 0.75 gives 0.5
    // and adds only 0.25.
    double n = 1 - std::fabs(2 * Noise(x, 0.5 + o, seed + 31 * o) - 1);
    sum += amp * n * n;
    norm += amp;
    amp *= roughness;
    x *= 2.1;
  }
  return sum / norm;
}

// The canvas the elements share. Its images are empty until a 'picture' statement sizes them, and
// the elements paint only columns below `shown`.
struct Painter {
  explicit Painter(const LandscapeRamps& r) : ramps(r) {}
  const LandscapeRamps& ramps;
  int shown = 320;
  Image<double> level;  // 0..1 along the pixel's ramp
  Image<int> ramp;

  int RampId(const Statement& s) const {
    std::string name = s.Text("ramp");
    for (size_t i = 0; i < ramps.names.size(); ++i) {
      if (ramps.names[i] == name) return int(i);
    }
    s.Fail("no ramp named '" + name + "'");
  }

  void Sky(const Statement& s) {
    int id = RampId(s);
    double top = s.Number("top"), bottom = s.Number("bottom"), horizon = s.Number("horizon");
    double curve = s.Number("curve", 1.0);
    for (int y = 0; y < level.height; ++y) {
      // Below the horizon row the level stays at `bottom`. With top 0.35, bottom 0.85, horizon 118
      // and curve 1, row 59 gets 0.60.
      double t = top + (bottom - top) * std::pow(std::clamp(y / horizon, 0.0, 1.0), curve);
      for (int x = 0; x < shown; ++x) {
        level.at(x, y) = t;
        ramp.at(x, y) = id;
      }
    }
  }

  void Clouds(const Statement& s) {
    int seed = s.Integer("seed");
    double scale = s.Number("scale"), cover = s.Number("cover"), strength = s.Number("strength");
    double top = s.Number("top"), bottom = s.Number("bottom");
    double squash = s.Number("squash", 0.4);
    // A squash below 1 makes clouds wider than they are high: scale 40 with 0.4 gives noise cells
    // 40 pixels wide and 16 high.
    auto n = [&](double x, double y) { return Fbm(x / scale, y / (scale * squash), seed, 5, 0.5); };
    for (int y = 0; y < level.height; ++y) {
      // Fades the band in over 12 rows around `top` and out over the 10 rows before `bottom`: for
      // 6 and 70, rows 0 to 12 and 60 to 70.
      double window = SmoothStep(top - 6, top + 6, y) * (1 - SmoothStep(bottom - 10, bottom, y));
      if (window <= 0) continue;
      for (int x = 0; x < shown; ++x) {
        double v = n(x, y);
        double c = SmoothStep(cover, cover + 0.18, v) * window;
        if (c <= 0) continue;
        // Lit from above: brighter where the cloud thins upwards.
        double lit = std::clamp((v - n(x + 2, y + 3)) * 9 + 0.55, 0.0, 1.0);
        double t = 0.62 + 0.38 * lit;
        level.at(x, y) += (t - level.at(x, y)) * c * strength;
      }
    }
  }

  void Sun(const Statement& s) {
    double cx = s.Number("x"), cy = s.Number("y"), r = s.Number("radius"), glow = s.Number("glow");
    for (int y = 0; y < level.height; ++y) {
      for (int x = 0; x < shown; ++x) {
        // The factor 1.2 flattens the disc: radius 8 reaches 8 columns sideways but about 6.7 rows
        // up and down.
        double d = std::hypot(x - cx, (y - cy) * 1.2);
        double& t = level.at(x, y);
        if (d <= r) t = 1.0;
        else t += (1 - t) * 0.85 * std::exp(-std::pow((d - r) / glow, 2));
      }
    }
  }

  // A mountain range or a line of hills: a crest line, its faces lit from
  // the upper left, snow on the high peaks, mist towards the foot.
  void Range(const Statement& s) {
    int id = RampId(s);
    int seed = s.Integer("seed");
    double base = s.Number("base"), height = s.Number("height"), scale = s.Number("scale");
    double roughness = s.Number("roughness", 0.5), light = s.Number("light", 0.35);
    double mid = s.Number("level", 0.45), grain = s.Number("grain", 0.15);
    double snow = s.Number("snow", 0.0), mist = s.Number("mist", 0.0), mist_level = s.Number("mist_level", 0.7);
    double mist_depth = s.Number("mist_depth", 30), peak = s.Number("peak", 1.6);
    double bottom = s.Number("bottom", level.height - 1);
    // Two spare columns on either side let the slope below look two columns left and right at the
    // picture's edges; column x is stored at index x + 2.
    std::vector<double> crest(size_t(shown + 4));
    std::vector<double> rise(size_t(shown + 4));
    for (int x = -2; x < shown + 2; ++x) {
      double r = std::pow(Ridged(x / scale, seed, 6, roughness), peak);
      rise[size_t(x + 2)] = r;
      crest[size_t(x + 2)] = base - height * r;
    }
    for (int x = 0; x < shown; ++x) {
      double c = crest[size_t(x + 2)];
      // Rising to the right: the face looks to the light.
      double slope = (crest[size_t(x)] - crest[size_t(x + 4)]) / 4;
      for (int y = std::max(0, int(std::ceil(c))); y <= bottom && y < level.height; ++y) {
        double depth = y - c;
        // Rock: a rough surface lit from the upper left.
        auto rock = [&](double px, double py) {
          return Fbm((px + 0.45 * py) / (scale * 0.22), py / (scale * 0.22), seed + 5, 5, 0.55);
        };
        double lit = (rock(x - 1, y) - rock(x + 1, y)) * 1.4 + (rock(x, y - 1) - rock(x, y + 1)) * 0.8;
        // Tanh bounds the slope's effect to -1..1, and the exponential fades it down the face,
        // leaving rock texture to dominate: at height 40 it falls to about 37% after 25 rows.
        double facing = std::tanh(slope * 1.5) * std::exp(-depth / (height * 0.6 + 1));
        double t = mid + light * facing + light * 6 * lit + grain * (Hash(x, y, seed + 99) - 0.5);
        if (snow > 0) {
          // Snow needs a rise above 0.45. A rise of 0.725 gives 0.5, and with snow 1, height 40
          // and rock 0.5 the cover is 20 rows deep.
          double high = std::max(0.0, rise[size_t(x + 2)] - 0.45) / 0.55;
          double line = snow * height * high * (0.5 + rock(x, y));
          if (depth < line) t = std::max(t, 0.8 + 0.2 * std::clamp(0.5 + facing + 12 * lit, 0.0, 1.0));
        }
        // Comes after the snow so that mist veils it too; it starts from nothing at the crest.
        if (mist > 0) t += (mist_level - t) * mist * SmoothStep(0, mist_depth, depth);
        level.at(x, y) = std::clamp(t, 0.0, 1.0);
        ramp.at(x, y) = id;
      }
    }
  }

  // Still water: what lies above the mirror row, darker and rippled.
  void Lake(const Statement& s) {
    int id = RampId(s);
    int top = s.Integer("top"), bottom = s.Integer("bottom"), mirror = s.Integer("mirror");
    double dark = s.Number("dark", 0.8), shadow = s.Number("shadow", 0.45);
    // Copies keep the reflection reading the scene as it was before the lake, even if the mirror
    // row lies inside the rows being overwritten.
    Image<double> above = level;
    Image<int> above_ramp = ramp;
    for (int y = top; y <= bottom && y < level.height; ++y) {
      double far = double(y - top) / std::max(1, bottom - top);
      for (int x = 0; x < shown; ++x) {
        // Ripples grow towards the viewer: at most 0.48 in the top row, which rounds to no shift,
        // and up to 2 pixels in the bottom row.
        int dx = int(std::lround(1.6 * std::sin(y * 1.3 + x * 0.045) * (0.3 + far)));
        int sx = std::clamp(x + dx, 0, shown - 1);
        int sy = std::clamp(2 * mirror - y, 0, level.height - 1);
        double t = above.at(sx, sy);
        // Only pixels already on the lake's own ramp mirror at full level, so the lake should
        // share the sky's ramp. On another ramp, level 0.6 with shadow 0.45 becomes 0.39.
        if (above_ramp.at(sx, sy) != id) t = 0.12 + shadow * t;  // mountains mirror dark
        t *= dark;
        t += 0.12 * (Fbm(x / 40.0, y * 0.9, 77, 3, 0.5) - 0.5);
        level.at(x, y) = std::clamp(t, 0.0, 1.0);
        ramp.at(x, y) = id;
      }
    }
  }
};

}  // namespace

LandscapePaint PaintLandscape(const std::vector<Statement>& statements, const LandscapeRamps& ramps) {
  Painter p(ramps);
  bool started = false;
  for (const Statement& s : statements) {
    if (s.keyword == "picture") {
      int w = s.Integer("width"), h = s.Integer("height");
      p.shown = s.Integer("shown", w);
      p.level = Image<double>(w, h, 0.0);
      p.ramp = Image<int>(w, h, kNoRamp);
      started = true;
      continue;
    }
    if (!started) s.Fail("the description starts with 'picture'");
    if (s.keyword == "sky") p.Sky(s);
    else if (s.keyword == "clouds") p.Clouds(s);
    else if (s.keyword == "sun") p.Sun(s);
    else if (s.keyword == "range") p.Range(s);
    else if (s.keyword == "lake") p.Lake(s);
    else s.Fail("unknown element '" + s.keyword + "'");
  }
  LandscapePaint out{Image<double>(p.level.width, p.level.height, 0.0), p.ramp};
  for (size_t i = 0; i < out.position.pixels.size(); ++i) {
    int r = p.ramp.pixels[i];
    // Level 1 lands on the ramp's last entry, hence the count less one. The fraction is kept:
    // level 0.5 on 32 entries is 15.5.
    if (r != kNoRamp) out.position.pixels[i] = p.level.pixels[i] * (ramps.counts[size_t(r)] - 1);
  }
  return out;
}

}  // namespace content
