#include "tools/content/logo-prep/logo_painter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "tools/content/glyph/font_face.h"
#include "tools/content/picture/image_ops.h"
#include "tools/content/picture/ramp_quantizer.h"
#include "tools/content/scene/text_layer.h"
#include "tools/content/synth/noise.h"

namespace content {
namespace {

std::pair<double, double> Pair(const Statement& s, const std::string& key) {
  std::string v = s.Text(key);
  size_t comma = v.find(',');
  if (comma == std::string::npos) s.Fail(key + " needs two numbers, as " + key + "=1,2");
  return {ParseNumber(v.substr(0, comma), key), ParseNumber(v.substr(comma + 1), key)};
}

// Bilinear sample; 0 beyond the edges.
double Sample(const Image<double>& im, double x, double y) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  double fx = x - x0, fy = y - y0;
  double a = im.Get(x0, y0), b = im.Get(x0 + 1, y0), c = im.Get(x0, y0 + 1), d = im.Get(x0 + 1, y0 + 1);
  return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

// The letters pushed back along (dx, dy): one copy of the coverage per pixel
// of depth, painted from the back to the front. Each side pixel is lit by
// the way the letter's edge it grows from faces: edges facing down catch the
// light from below, edges facing right less, and the sides darken towards
// the back. The layer has the coverage's origin and room for the offset.
Layer ExtrusionLayer(const Image<double>& coverage, double dx, double dy, const Ramp& ramp, int ramp_id) {
  const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy)))));
  const int grow_x = static_cast<int>(std::ceil(std::abs(dx))) + 1;
  const int grow_y = static_cast<int>(std::ceil(std::abs(dy))) + 1;
  Layer layer(coverage.width + grow_x, coverage.height + grow_y);
  Image<double> soft = Blur(coverage, 1.2);
  const double lx = 0.42, ly = 0.91;  // towards the side light: below, a little right
  for (int k = steps; k >= 1; --k) {
    const double ox = dx * k / steps, oy = dy * k / steps;
    const double back = steps > 1 ? (k - 1.0) / (steps - 1.0) : 0.0;
    for (int y = 0; y < layer.height(); ++y) {
      for (int x = 0; x < layer.width(); ++x) {
        const double sx = x - ox, sy = y - oy;
        double a = Sample(coverage, sx, sy);
        if (a <= 0.0) continue;
        double gx = Sample(soft, sx + 1, sy) - Sample(soft, sx - 1, sy);
        double gy = Sample(soft, sx, sy + 1) - Sample(soft, sx, sy - 1);
        double len = std::hypot(gx, gy);
        double nx = 0.6, ny = 0.8;  // inside a stroke: as a bottom edge
        if (len > 1e-3) nx = -gx / len, ny = -gy / len;
        double lit = 0.18 + 0.82 * std::max(0.0, nx * lx + ny * ly);
        double t = std::clamp(lit * (1.0 - 0.5 * back), 0.0, 1.0);
        Rgb c = ramp.At(0.12 + 0.88 * t);
        double& alpha = layer.alpha.at(x, y);
        layer.colour.at(x, y) = Mix(layer.colour.at(x, y), c, a);
        alpha = alpha + (1.0 - alpha) * a;
        layer.ramp.at(x, y) = ramp_id;
      }
    }
  }
  return layer;
}

class Painter {
 public:
  Painter(const PaletteDesign& palette, std::string font_dir) : palette_(palette), font_dir_(std::move(font_dir)) {
    for (const Ramp& r : palette.ramps) ranges_.push_back(r.range);
  }

  void Run(const std::vector<Statement>& statements) {
    for (const Statement& s : statements) {
      try {
        if (s.keyword == "logo") Logo(s);
        else if (!canvas_) s.Fail("the first statement is 'logo'");
        else if (s.keyword == "stars") Stars(s);
        else if (s.keyword == "horizon") Horizon(s);
        else if (s.keyword == "text") Text(s);
        else if (s.keyword == "glint") Glint(s);
        else s.Fail("unknown element '" + s.keyword + "'");
      } catch (const DescriptionError&) {
        throw;
      } catch (const std::exception& e) {
        s.Fail(e.what());
      }
    }
    if (!canvas_) throw DescriptionError("a logo description needs a 'logo' statement");
  }

  IndexedImage Result() const { return Quantize(*canvas_, palette_.dac, ranges_, dither_); }

 private:
  int RampId(const Statement& s, const std::string& key) const {
    try {
      return palette_.IndexOf(s.Text(key));
    } catch (const DescriptionError& e) {
      s.Fail(e.what());
    }
  }
  const Ramp& RampOf(int id) const { return palette_.ramps[static_cast<size_t>(id)]; }

  void Logo(const Statement& s) {
    int width = s.Integer("width"), rows = s.Integer("rows");
    if (width <= 0 || rows <= 0) s.Fail("bad logo size");
    std::string d = s.Text("dither", "ordered");
    dither_ = d == "ordered" ? Dither::Ordered : d == "none" ? Dither::None
              : (s.Fail("dither is 'ordered' or 'none'"), Dither::None);
    canvas_ = std::make_unique<Canvas>(width, rows);
  }

  void Stars(const Statement& s) {
    int id = RampId(s, "ramp");
    Noise random(static_cast<uint32_t>(s.Integer("seed", 1)));
    auto unit = [&] { return (random.Next() + 1.0) / 2.0; };
    for (int i = 0; i < s.Integer("count"); ++i) {
      int x = static_cast<int>(unit() * canvas_->width());
      int y = static_cast<int>(unit() * canvas_->height());
      double bright = 0.3 + 0.7 * unit() * unit();
      canvas_->Blend(x, y, RampOf(id).At(bright), 1.0, id);
    }
  }

  // A band of light across the logo: brightest on row y, falling off over
  // `thickness` rows up and down and over `fade` columns at both ends.
  void Horizon(const Statement& s) {
    int id = RampId(s, "ramp");
    const Ramp& ramp = RampOf(id);
    double centre = s.Number("y"), thickness = s.Number("thickness"), fade = s.Number("fade", 1.0);
    const int w = canvas_->width();
    for (int y = 0; y < canvas_->height(); ++y) {
      double d = (y + 0.5 - centre) / thickness;
      double across = std::exp(-d * d);
      if (across < 0.02) continue;
      for (int x = 0; x < w; ++x) {
        double end = std::min({1.0, (x + 0.5) / fade, (w - x - 0.5) / fade});
        double t = across * end * end;
        if (t < 0.02) continue;
        canvas_->Blend(x, y, ramp.At(t), 1.0, id);
      }
    }
  }

  void Text(const Statement& s) {
    GlyphStyle style{s.Number("size"), s.Number("weight", 0.0)};
    TextPlacement place{s.Number("x", canvas_->width() / 2.0), s.Integer("baseline"), s.Number("tracking", 0.0)};
    std::string ramps = s.Text("ramps");
    size_t comma = ramps.find(',');
    if (comma == std::string::npos) s.Fail("the lettering needs ramps=<upper>,<lower>");
    int upper, lower;
    try {
      upper = palette_.IndexOf(ramps.substr(0, comma));
      lower = palette_.IndexOf(ramps.substr(comma + 1));
    } catch (const DescriptionError& e) {
      s.Fail(e.what());
    }
    TextLook look;
    look.chrome = true;
    look.upper = RampSpan{&RampOf(upper), upper, 0.3, 1.0};
    look.lower = RampSpan{&RampOf(lower), lower, 0.2, 0.85};
    if (s.Has("upper")) std::tie(look.upper.from, look.upper.to) = Pair(s, "upper");
    if (s.Has("lower")) std::tie(look.lower.from, look.lower.to) = Pair(s, "lower");
    look.split = s.Number("split", look.split);
    look.bend = s.Number("bend", look.bend);
    look.bevel = s.Number("bevel", look.bevel);
    look.depth = s.Number("depth", look.depth);

    FontFace font(font_dir_ + "/" + s.Text("font"));
    TextLayers t = MakeTextLayers(font, s.Word(0), style, place, look);

    Image<double> solid = t.coverage;  // the letters with their sides
    if (s.Has("extrude")) {
      auto [dx, dy] = Pair(s, "extrude");
      if (dx < 0 || dy < 0) s.Fail("extrude goes down and to the right");
      int side = RampId(s, "side");
      Layer sides = ExtrusionLayer(t.coverage, dx, dy, RampOf(side), side);
      solid = sides.alpha;
      for (int y = 0; y < t.coverage.height; ++y)
        for (int x = 0; x < t.coverage.width; ++x) solid.at(x, y) = std::max(solid.at(x, y), t.coverage.at(x, y));
      if (s.Has("outline")) Composite(*canvas_, OutlineLayer(solid, s.Number("outline"), 1.0), t.left, t.top);
      Composite(*canvas_, sides, t.left, t.top);
      // A dark seam where the face meets its sides.
      Composite(*canvas_, OutlineLayer(t.coverage, 0.8, 0.85), t.left, t.top);
    } else if (s.Has("outline")) {
      Composite(*canvas_, OutlineLayer(solid, s.Number("outline"), 1.0), t.left, t.top);
    }
    Composite(*canvas_, t.letters, t.left, t.top);
  }

  // A four-pointed sparkle with a soft core.
  void Glint(const Statement& s) {
    int id = RampId(s, "ramp");
    const Ramp& ramp = RampOf(id);
    double cx = s.Number("x"), cy = s.Number("y"), size = s.Number("size");
    const int reach = static_cast<int>(std::ceil(size)) + 1;
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y) {
      for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
        double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        double ray_h = std::exp(-dy * dy / 0.45) * std::max(0.0, 1.0 - std::abs(dx) / size);
        double ray_v = std::exp(-dx * dx / 0.45) * std::max(0.0, 1.0 - std::abs(dy) / size);
        double core = std::exp(-(dx * dx + dy * dy) / 3.0);
        double v = std::min(1.0, std::max({ray_h, ray_v}) + core);
        if (v < 0.08) continue;
        canvas_->Blend(x, y, ramp.At(v), std::min(1.0, 1.6 * v), id);
      }
    }
  }

  const PaletteDesign& palette_;
  std::string font_dir_;
  std::vector<ColourRange> ranges_;
  std::unique_ptr<Canvas> canvas_;
  Dither dither_ = Dither::Ordered;
};

}  // namespace

IndexedImage PaintLogo(const std::vector<Statement>& statements, const PaletteDesign& palette,
                       const std::string& font_dir) {
  Painter painter(palette, font_dir);
  painter.Run(statements);
  return painter.Result();
}

}  // namespace content
