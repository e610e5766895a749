/*
 * Turns parsed statements into an indexed picture. Run hands the statements in order to the
 * element methods, which paint full colour onto one shared canvas, so later elements lie over
 * earlier ones. A ramp is looked up once by name, and its index then travels with the colour into
 * the drawing calls. Result quantizes the canvas into the palette's ranges and sets its rows into
 * the full picture, so it needs a Run that has returned without throwing.
 */
#include "tools/content/scene/scene_painter.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "tools/content/glyph/font_face.h"
#include "tools/content/picture/draw.h"
#include "tools/content/picture/ramp_quantizer.h"
#include "tools/content/scene/floor_grid.h"
#include "tools/content/scene/text_layer.h"
#include "tools/content/synth/noise.h"

namespace content {
namespace {

// "a,b" as two numbers.
std::pair<double, double> Pair(const Statement& s, const std::string& key) {
  // Splits at the first comma, so "40,57" gives 40 and 57, and anything after a second comma stays
  // in the second number's text for ParseNumber to judge.
  std::string v = s.Text(key);
  size_t comma = v.find(',');
  if (comma == std::string::npos) s.Fail(key + " needs two numbers, as " + key + "=1,2");
  try {
    return {ParseNumber(v.substr(0, comma), key), ParseNumber(v.substr(comma + 1), key)};
  } catch (const DescriptionError& e) {
    // ParseNumber is not given the statement, so its message is raised again through Fail, which
    // ties it to the statement.
    s.Fail(e.what());
  }
}

Rgb ColourKey(const Statement& s, const std::string& key) {
  try {
    return ParseRgb(s.Text(key));
  } catch (const std::invalid_argument& e) {
    s.Fail(e.what());
  }
}

class Painter {
 public:
  // The palette is kept by reference and must outlive the painter. The ranges are gathered in the
  // order of the ramps, so one index serves for both lists.
  Painter(const PaletteDesign& palette, std::string font_dir) : palette_(palette), font_dir_(std::move(font_dir)) {
    for (const Ramp& r : palette.ramps) ranges_.push_back(r.range);
  }

  // A canvas must exist before any element is painted, and a null canvas_ is the sign that no
  // picture statement has come yet. A further picture statement replaces the canvas, dropping what
  // was painted before it.
  void Run(const std::vector<Statement>& statements) {
    for (const Statement& s : statements) {
      try {
        if (s.keyword == "picture") Picture(s);
        else if (!canvas_) s.Fail("the first statement is 'picture'");
        else if (s.keyword == "sky") Sky(s);
        else if (s.keyword == "glow") Glow(s);
        else if (s.keyword == "stars") Stars(s);
        else if (s.keyword == "floor") Floor(s);
        else if (s.keyword == "line") Line(s);
        else if (s.keyword == "text") Text(s);
        else s.Fail("unknown element '" + s.keyword + "'");
      } catch (const DescriptionError&) {
        // Errors of this type pass through unchanged, which is why the helpers convert those of
        // the palette and number parsers themselves.
        throw;
      } catch (const std::exception& e) {
        // Other failures, such as those from drawing or loading a font, gain the statement's
        // position here.
        s.Fail(e.what());
      }
    }
    // Reached without a canvas only when the list of statements is empty.
    if (!canvas_) throw DescriptionError("a picture description needs a 'picture' statement");
  }

  // Only the canvas rows are quantized; the rest keep the 0 that the output starts with. With
  // top=126, canvas row 0 lands in picture row 126.
  IndexedImage Result() const {
    IndexedImage drawn = Quantize(*canvas_, palette_.dac, ranges_, dither_);
    IndexedImage out(width_, height_, 0);
    for (int y = 0; y < drawn.height; ++y)
      for (int x = 0; x < drawn.width; ++x) out.at(x, top_ + y) = drawn.at(x, y);
    return out;
  }

 private:
  int RampId(const Statement& s, const std::string& key) const {
    try {
      return palette_.IndexOf(s.Text(key));
    } catch (const DescriptionError& e) {
      s.Fail(e.what());
    }
  }
  // The index is not range-checked, so it must come from the palette's IndexOf.
  const Ramp& RampOf(int id) const { return palette_.ramps[static_cast<size_t>(id)]; }

  // Loads a font at its first use and keeps it for later text statements. If loading throws,
  // nothing is stored under the name.
  const FontFace& Font(const std::string& name) {
    auto it = fonts_.find(name);
    if (it == fonts_.end()) it = fonts_.emplace(name, std::make_unique<FontFace>(font_dir_ + "/" + name)).first;
    return *it->second;
  }

  void Picture(const Statement& s) {
    width_ = s.Integer("width");
    height_ = s.Integer("height");
    top_ = s.Integer("top", 0);
    // Without rows the canvas reaches the bottom of the picture: height=200 and top=126 give 74
    // rows.
    int rows = s.Integer("rows", height_ - top_);
    if (width_ <= 0 || height_ <= 0 || top_ < 0 || rows <= 0 || top_ + rows > height_) s.Fail("bad picture size");
    std::string d = s.Text("dither", "ordered");
    // Fail does not return; the Dither::None after the comma only gives that branch the type the
    // conditional needs.
    dither_ = d == "ordered" ? Dither::Ordered : d == "diffusion" ? Dither::Diffusion
              : d == "none" ? Dither::None : (s.Fail("unknown dither '" + d + "'"), Dither::None);
    canvas_ = std::make_unique<Canvas>(width_, rows);
  }

  void Sky(const Statement& s) {
    int id = RampId(s, "ramp");
    FillRows(*canvas_, s.Integer("from"), s.Integer("to"), RampOf(id), id, s.Number("start", 0.0),
             s.Number("end", 1.0), s.Number("curve", 1.0));
  }

  void Glow(const Statement& s) {
    // Unlike the ramp elements, a glow takes its colour straight from the statement and passes no
    // ramp index.
    AddGlow(*canvas_, s.Number("x"), s.Number("y"), s.Number("rx"), s.Number("ry"), ColourKey(s, "colour"),
            s.Number("strength", 1.0));
  }

  void Stars(const Statement& s) {
    int id = RampId(s, "ramp");
    const Ramp& ramp = RampOf(id);
    // The seed fixes the whole pattern. Each star takes four draws, so raising count adds stars
    // without moving the earlier ones.
    Noise random(static_cast<uint32_t>(s.Integer("seed", 1)));
    const int from = s.Integer("from"), to = s.Integer("to");
    // Maps the noise from [-1, 1) to [0, 1), so x stays below the canvas width and truncates to a
    // valid column.
    auto unit = [&] { return (random.Next() + 1.0) / 2.0; };
    for (int i = 0; i < s.Integer("count"); ++i) {
      double x = unit() * canvas_->width();
      // The extra 1 lets the last row be reached after truncation: from=0 and to=24 give y in [0,
      // 25), hence rows 0 to 24.
      double y = from + unit() * (to - from + 1);
      // Multiplying two draws favours small values, so dim stars outnumber bright ones; the result
      // lies in [0.35, 1).
      double bright = 0.35 + 0.65 * unit() * unit();
      // Stars fade towards the horizon's glow.
      double fade = 1.0 - 0.6 * (y - from) / std::max(1, to - from);
      // For from=0 and to=24, a star at y=12 has a fade of 0.7. The divisor is at least 1, so a
      // single-row band does not divide by zero.
      Rgb c = ramp.At(bright * fade);
      int px = static_cast<int>(x), py = static_cast<int>(y);
      canvas_->Blend(px, py, c, 1.0, id);
      // Tested before fading, so a low star can sparkle too. The product of the draws must exceed
      // about 0.69, which roughly one star in twenty does.
      if (bright > 0.8) {  // the brightest sparkle
        Rgb dim = ramp.At(bright * fade * 0.5);
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) canvas_->Blend(px + dx, py + dy, dim, 1.0, id);
      }
    }
  }

  void Floor(const Statement& s) {
    FloorGrid f;
    f.ramp_id = RampId(s, "ramp");
    f.ramp = &RampOf(f.ramp_id);
    f.horizon = s.Number("horizon");
    f.bottom = s.Integer("bottom");
    f.centre_x = s.Number("x", canvas_->width() / 2.0);
    // From here on, a key that is absent keeps the value FloorGrid itself starts with.
    f.ground_far = s.Number("ground_far", f.ground_far);
    f.ground_near = s.Number("ground_near", f.ground_near);
    f.line = s.Number("line", f.line);
    f.line_width = s.Number("line_width", f.line_width);
    f.ray_spacing = s.Number("ray_spacing", f.ray_spacing);
    f.depth_spacing = s.Number("depth_spacing", f.depth_spacing);
    f.depth_phase = s.Number("depth_phase", f.depth_phase);
    f.fade_rows = s.Number("fade_rows", f.fade_rows);
    DrawFloorGrid(*canvas_, f);
  }

  void Line(const Statement& s) {
    int id = RampId(s, "ramp");
    auto [x0, y0] = Pair(s, "from");
    auto [x1, y1] = Pair(s, "to");
    DrawLine(*canvas_, x0, y0, x1, y1, s.Number("width", 1.0), RampOf(id).At(s.Number("level", 1.0)),
             s.Number("opacity", 1.0), id);
  }

  // The from and to passed in are defaults; the key, when present, replaces both. The span points
  // into the palette rather than copying the ramp.
  RampSpan Span(const Statement& s, int id, const std::string& key, double from, double to) const {
    if (s.Has(key)) std::tie(from, to) = Pair(s, key);
    return RampSpan{&RampOf(id), id, from, to};
  }

  void Text(const Statement& s) {
    GlyphStyle style{s.Number("size"), s.Number("weight", 0.0)};
    TextPlacement place{s.Number("x", canvas_->width() / 2.0), s.Integer("baseline"), s.Number("tracking", 0.0)};
    TextLook look;
    std::string kind = s.Text("style", "metal");
    if (kind == "chrome") {
      std::string ramps = s.Text("ramps");
      size_t comma = ramps.find(',');
      if (comma == std::string::npos) s.Fail("chrome needs ramps=<upper>,<lower>");
      int upper, lower;
      try {
        upper = palette_.IndexOf(ramps.substr(0, comma));
        lower = palette_.IndexOf(ramps.substr(comma + 1));
      } catch (const DescriptionError& e) {
        s.Fail(e.what());
      }
      look.chrome = true;
      look.upper = Span(s, upper, "upper", 0.3, 1.0);
      look.lower = Span(s, lower, "lower", 0.2, 0.85);
      look.split = s.Number("split", look.split);
      look.bend = s.Number("bend", look.bend);
    } else if (kind == "metal") {
      // Metal runs from the ramp's end at the top to 0.45 at the bottom by default. The lower span
      // stays unset, as it is read only for chrome.
      look.upper = Span(s, RampId(s, "ramp"), "span", 1.0, 0.45);
    } else {
      s.Fail("unknown text style '" + kind + "'");
    }
    look.bevel = s.Number("bevel", look.bevel);
    look.depth = s.Number("depth", look.depth);

    // The letters are made first because their coverage is the source of both the shadow and the
    // outline.
    TextLayers t = MakeTextLayers(Font(s.Text("font")), s.Word(0), style, place, look);
    if (s.Has("shadow")) {
      auto [dx, dy] = Pair(s, "shadow");
      Composite(*canvas_, ShadowLayer(t.coverage, static_cast<int>(dx), static_cast<int>(dy), 1.0, 0.9), t.left,
                t.top);
    }
    if (s.Has("outline")) Composite(*canvas_, OutlineLayer(t.coverage, s.Number("outline"), 1.0), t.left, t.top);
    // The letters go on last, over the shadow and the outline. All three layers have the same
    // size, so one left and top place them in register.
    Composite(*canvas_, t.letters, t.left, t.top);
  }

  const PaletteDesign& palette_;
  std::string font_dir_;
  std::vector<ColourRange> ranges_;
  std::map<std::string, std::unique_ptr<FontFace>> fonts_;
  std::unique_ptr<Canvas> canvas_;
  Dither dither_ = Dither::Ordered;
  int width_ = 0, height_ = 0, top_ = 0;
};

}  // namespace

IndexedImage PaintScene(const std::vector<Statement>& statements, const PaletteDesign& palette,
                        const std::string& font_dir) {
  Painter painter(palette, font_dir);
  painter.Run(statements);
  return painter.Result();
}

}  // namespace content
