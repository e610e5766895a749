#include "tools/content/part-water/water_content.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/content/glyph/font_face.h"
#include "tools/content/glyph/glyph_rasterizer.h"
#include "tools/content/picture/image_ops.h"
#include "tools/content/picture/lighting.h"
#include "tools/content/picture/palette_design.h"
#include "tools/content/synth/sample_format.h"
#include "tools/content/synth/song_reader.h"
#include "tools/content/synth/song_renderer.h"
#include "tools/content/voice/voc_writer.h"
#include "tools/content/voice/voice_rate.h"

namespace content {

const std::array<WaterVoiceSpec, kWaterVoices> kWaterVoiceSpecs = {{
    {"water_block1", 6880, kRate10000},
    {"water_block2", 8116, kRate10000},
    {"water_block3", 21596, kRate10000},
    {"water_block4", 3981, kRate10000},
    {"water_block5", 3998, kRate10000},
    {"water_block6", 43854, kRate10000},
    {"water_block7", 3797, kRate10000},
    {"water_block8", 42854, kRate10000},
    {"water_block9", 17591, kRate10000},
    {"water_block10", 4214, kRate10000},
    {"water_ending_sample", 12694, kRate9009},
}};

namespace {

void Require(bool fact, const std::string& what) {
  if (!fact) throw std::runtime_error("water content: " + what);
}

// A 4x4 Bayer threshold in 0..1 for ordered dithering.
double Bayer(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// Position t (0..1) dithered onto `count` entries from `first`.
uint8_t Dithered(double t, int first, int count, int x, int y) {
  double p = std::clamp(t, 0.0, 1.0) * (count - 1);
  int i = int(std::floor(p));
  if (p - i > Bayer(x, y)) ++i;
  return uint8_t(first + std::clamp(i, 0, count - 1));
}

const Statement& Find(const std::vector<Statement>& statements, const std::string& keyword) {
  for (const Statement& s : statements)
    if (s.keyword == keyword) return s;
  throw DescriptionError("scene description: no '" + keyword + "' statement");
}

// --- The scene ---------------------------------------------------------------

constexpr int kLogoFirst = 2, kLogoSideCount = 30;   // 2..31: the letters' sides
constexpr int kLogoFaceFirst = 32, kLogoFaceCount = 30;  // 32..61: their faces
constexpr int kBallFirst = 112, kBallShades = 15, kBallRim = 127;

// The logo in rows 0..94: colours 2..61 on the letters, 0 elsewhere.
IndexedImage PaintLogo(const Statement& logo, const std::string& font_dir) {
  FontFace font(font_dir + "/" + logo.Text("font"));
  GlyphStyle style{logo.Number("size"), logo.Number("weight", 0.0), false};
  TextLayout layout{kHorizonRow, logo.Integer("baseline"), logo.Number("tracking", 0.0), 4};
  Coverage text = RasterizeText(font, logo.Word(0), style, layout);
  Require(text.width <= kSceneWidth, "the logo fits the screen's width");
  Image<double> cover = ToUnit(text);
  Image<double> heights = BevelHeights(cover, logo.Number("bevel", 2.5));
  Image<Normal> normals = SurfaceNormals(heights, logo.Number("depth", 3.0));
  const int extrude = logo.Integer("extrude", 3);
  const int top = logo.Integer("top"), bottom = logo.Integer("bottom");
  Light light;

  IndexedImage out(kSceneWidth, kHorizonRow, 0);
  const int x0 = (kSceneWidth - text.width) / 2;
  for (int y = 0; y < kHorizonRow; ++y) {
    for (int x = 0; x < kSceneWidth; ++x) {
      int tx = x - x0;
      double c = cover.Get(tx, y, 0.0);
      if (c >= 0.5) {
        // Chrome: a sky-lit upper half, a dark band at the middle, a warm
        // lower half, with the bevel's light on the rims.
        double v = double(y - top) / std::max(1, bottom - top);
        double band = v < 0.5 ? 0.95 - 0.9 * v : 0.25 + 0.9 * (v - 0.5);
        const Normal& n = normals.at(tx, y);
        double lit = 0.55 * band + 0.45 * Diffuse(n, light) + 0.6 * Specular(n, light);
        out.at(x, y) = Dithered(lit, kLogoFaceFirst, kLogoFaceCount, x, y);
        continue;
      }
      // The extruded side: the letters' shape moved down and right.
      for (int d = 1; d <= extrude; ++d) {
        if (cover.Get(tx - d, y - d, 0.0) >= 0.5) {
          double shade = 0.85 - 0.22 * d - 0.25 * double(y - top) / std::max(1, bottom - top);
          out.at(x, y) = Dithered(shade, kLogoFirst, kLogoSideCount, x, y);
          break;
        }
      }
    }
  }
  return out;
}

void PaintBall(uint8_t ball[kBallRows][kBallColumns]) {
  const double cx = 9.0, cy = 8.0, radius = 8.45;
  auto inside = [&](int c, int r) {
    if (c < 1 || c > 17 || r < 0 || r >= kBallRows) return false;
    double dx = (c - cx) / radius, dy = (r - cy) / radius;
    return dx * dx + dy * dy <= 1.0;
  };
  Light light;
  light.ambient = 0.12;
  light.specular = 0.9;
  light.shininess = 18.0;
  for (int r = 0; r < kBallRows; ++r) {
    for (int c = 0; c < kBallColumns; ++c) {
      ball[r][c] = 0;
      if (!inside(c, r)) continue;
      if (!inside(c - 1, r) || !inside(c + 1, r) || !inside(c, r - 1) || !inside(c, r + 1)) {
        ball[r][c] = kBallRim;
        continue;
      }
      double dx = (c - cx) / radius, dy = (r - cy) / radius;
      Normal n{dx, dy, std::sqrt(std::max(0.0, 1.0 - dx * dx - dy * dy))};
      double v = Diffuse(n, light) * 0.85 + Specular(n, light) * 0.5;
      ball[r][c] = Dithered(v, kBallFirst, kBallShades, c, r);
    }
  }
}

std::vector<uint8_t> MakeSceneBlock(const std::vector<Statement>& scene, const PaletteDesign& palette,
                                    const std::string& font_dir) {
  std::vector<uint8_t> block(kSceneBlockSize, 0);
  IndexedImage logo = PaintLogo(Find(scene, "logo"), font_dir);
  auto pixel = [&](int x, int y) -> uint8_t& { return block[size_t(y) * kSceneWidth + x]; };
  for (int y = 0; y < kHorizonRow; ++y)
    for (int x = 0; x < kSceneWidth; ++x) pixel(x, y) = logo.at(x, y) ? logo.at(x, y) : uint8_t(kBarBackground + y);
  for (int x = 0; x < kSceneWidth; ++x) pixel(x, kHorizonRow) = kWaterColour;
  for (int y = kHorizonRow + 1; y <= kWaterLastRow; ++y) {
    uint8_t water = uint8_t(kWaterColour + (y - kHorizonRow));
    for (int x = 0; x < kSceneWidth; ++x) {
      uint8_t v = water;
      if (y <= kMirrorLastRow) {
        uint8_t above = logo.at(x, kHorizonRow - 1 - 2 * (y - kHorizonRow - 1));
        if (above) v = above;
      }
      pixel(x, y) = v;
    }
  }
  std::copy(palette.dac.begin(), palette.dac.end(), block.begin() + kScenePaletteOffset);

  uint8_t ball[kBallRows][kBallColumns];
  PaintBall(ball);
  for (int r = 0; r < kBallRows; ++r)
    for (int c = 0; c < kBallColumns; ++c) block[kBallSpriteOffset + r * kBallColumns + c] = ball[r][c];
  // The mirror image: ball row 15 - 2m upside down at half height in row
  // 2 + m, two columns further right; byte 0 of a row is its offset.
  for (int m = 0; m < 8; ++m)
    for (int c = 0; c < kBallColumns; ++c)
      block[kMirrorSpriteOffset + (2 + m) * kMirrorRowBytes + 1 + 2 + c] = ball[15 - 2 * m][c];
  return block;
}

// --- The text window ---------------------------------------------------------

constexpr int kFontFirst = 32, kFontShades = 32;  // 32..63
constexpr int kLetters = 26;
constexpr int kLetterStrips = kFontStrips - 5 - 1 - 1;  // A..Z; then [, \ and the start blank

struct WindowFontData {
  std::vector<uint8_t> font;
  std::vector<uint8_t> table;
  std::array<int, 256> strips{};  // width in strips of each code's glyph
};

// One glyph's strips from a picture 47 rows high and a multiple of 4 wide.
void AppendStrips(std::vector<uint8_t>& font, const IndexedImage& glyph) {
  size_t first = font.size();
  for (int s = 0; s < glyph.width / kStripWidth; ++s)
    for (int r = 0; r < kStripRows; ++r)
      for (int c = 0; c < kStripWidth; ++c) font.push_back(glyph.at(s * kStripWidth + c, r));
  Require(font.size() > first, "a glyph has a strip");
  font.back() = 0xFF;  // the end mark, drawn as colour 255
}

// Extra strips for the letters (at most `cap` a letter, each letter at most
// 18 wide) so that `extras` strips in all add exactly `weight` strips to the
// text, a letter's extra strip weighing as many strips as the text has of
// that letter. Empty when no choice does.
std::vector<int> ChooseExtras(const std::array<int, kLetters>& widths, const std::array<int, kLetters>& counts,
                              int extras, int weight, int cap) {
  if (extras < 0 || weight < 0) return {};
  // The most frequent letters decide first and take as few as they can, so
  // the rarest letters take up the rest.
  std::array<int, kLetters> order;
  for (int i = 0; i < kLetters; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return counts[a] > counts[b]; });
  // choice[n][e][w]: letters order[n..] can take e extras weighing w, the
  // first of them taking this many (-1: they cannot).
  const int E = extras + 1, W = weight + 1;
  std::vector<std::vector<int8_t>> choice(kLetters + 1, std::vector<int8_t>(size_t(E) * W, -1));
  choice[kLetters][0] = 0;
  for (int n = kLetters - 1; n >= 0; --n) {
    int i = order[n], room = std::min(cap, 18 - widths[i]);
    for (int e = 0; e < E; ++e)
      for (int w = 0; w < W; ++w)
        for (int k = 0; k <= std::min(room, e) && k * counts[i] <= w; ++k)
          if (choice[n + 1][size_t(e - k) * W + (w - k * counts[i])] >= 0) {
            choice[n][size_t(e) * W + w] = int8_t(k);
            break;
          }
  }
  if (choice[0][size_t(extras) * W + weight] < 0) return {};
  std::vector<int> out(kLetters);
  for (int n = 0, e = extras, w = weight; n < kLetters; ++n) {
    int i = order[n];
    out[i] = choice[n][size_t(e) * W + w];
    e -= out[i];
    w -= out[i] * counts[i];
  }
  return out;
}

// `text_strips` is what a pass of the text must draw. The letters, each
// with its gap, and a few extra strips fill the font's strips and make that
// sum; of the sizes up to 10 pixels below the description's, the one that
// needs the fewest extra strips on any one letter wins (the larger on a tie).
WindowFontData MakeWindowFont(const Statement& desc, const std::string& font_dir,
                              const std::array<int, kLetters>& letter_counts, int blank_strips, int text_strips) {
  FontFace face(font_dir + "/" + desc.Text("font"));
  const int baseline = desc.Integer("baseline");
  const int gap = desc.Integer("gap", 4);
  const double weight = desc.Number("weight", 0.0);
  struct Sized {
    std::array<Coverage, kLetters> ink;
    std::array<int, kLetters> widths{};
    int total = 0, drawn = 0;
  };
  std::vector<Sized> sizes;
  for (double size = desc.Number("size"); size >= desc.Number("size") - 10; size -= 0.25) {
    Sized z;
    z.drawn = blank_strips;
    for (int i = 0; i < kLetters; ++i) {
      z.ink[i] = RasterizeText(face, std::string(1, char('A' + i)), GlyphStyle{size, weight, true},
                               TextLayout{kStripRows, baseline, 0.0, 0});
      z.widths[i] = std::max(5, (z.ink[i].width + gap + kStripWidth - 1) / kStripWidth);
      z.total += z.widths[i];
      z.drawn += z.widths[i] * letter_counts[i];
    }
    sizes.push_back(z);
  }
  std::array<Coverage, kLetters> ink;
  std::array<int, kLetters> widths{};
  bool found = false;
  for (int cap = 1; cap <= 13 && !found; ++cap) {
    for (const Sized& z : sizes) {
      std::vector<int> extra = ChooseExtras(z.widths, letter_counts, kLetterStrips - z.total, text_strips - z.drawn, cap);
      if (extra.empty()) continue;
      ink = z.ink;
      for (int i = 0; i < kLetters; ++i) widths[i] = z.widths[i] + extra[i];
      found = true;
      break;
    }
  }
  Require(found, "a font size makes the text's pass " + std::to_string(text_strips) + " strips");
  WindowFontData d;
  std::vector<uint16_t> start(kGlyphStartEntries, 0);
  for (int i = 0; i < kLetters; ++i) {
    start[i] = uint16_t(d.font.size());
    IndexedImage g(widths[i] * kStripWidth, kStripRows, 0);
    int left = (g.width - ink[i].width) / 2;
    for (int r = 0; r < kStripRows; ++r) {
      // Gold lit from above: bright at the top, a darker band under the
      // middle, rising again towards the baseline.
      double v = double(r) / baseline;
      double shade = v < 0.55 ? 1.0 - 0.7 * v : 0.45 + 0.9 * (v - 0.55);
      for (int x = 0; x < ink[i].width; ++x) {
        double c = ink[i].at(x, r) / 255.0;
        if (c < 0.16) continue;
        g.at(left + x, r) = Dithered(c * std::clamp(shade, 0.2, 1.0), kFontFirst, kFontShades, left + x, r);
      }
    }
    AppendStrips(d.font, g);
    d.strips['A' + i] = widths[i];
  }
  auto blank = [&](uint8_t code, int strips) {
    start[code - 0x41] = uint16_t(d.font.size());
    AppendStrips(d.font, IndexedImage(strips * kStripWidth, kStripRows, 0));
    d.strips[code] = strips;
  };
  blank(kBlankCode, 5);
  blank(kSmallBlankCode, 1);
  blank(kStartGlyphCode, 1);
  for (uint8_t unused : {0x5D, 0x5F, 0x60}) start[unused - 0x41] = start[kStartGlyphCode - 0x41];
  for (uint16_t s : start) {
    d.table.push_back(uint8_t(s));
    d.table.push_back(uint8_t(s >> 8));
  }
  return d;
}

// The text: one line of the file a line of the window; letters, blanks
// (spaces), small blanks (backslashes) and '|' for a pause. Each line ends
// with at least 16 blanks; the bytes left to fill are spread over the lines'
// ends.
std::vector<uint8_t> MakeWindowText(const std::string& path) {
  std::ifstream in(path);
  Require(bool(in), "cannot read " + path);
  std::vector<std::vector<uint8_t>> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<uint8_t> bytes;
    for (char ch : line) {
      if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
      if (ch >= 'A' && ch <= 'Z') bytes.push_back(uint8_t(ch));
      else if (ch == ' ') bytes.push_back(kBlankCode);
      else if (ch == '\\') bytes.push_back(kSmallBlankCode);
      else if (ch == '|') bytes.push_back(kPauseCode);
      else Require(false, path + ": a character the font does not have: '" + std::string(1, ch) + "'");
    }
    lines.push_back(bytes);
  }
  Require(int(lines.size()) == kWindowResetCodes, path + " holds 157 lines (it holds " + std::to_string(lines.size()) + ")");
  size_t used = 1;
  for (const auto& l : lines) used += l.size() + kLineEndBlanks + 1;
  Require(used <= kWindowTextBytes, "the text fits 5,668 bytes (it needs " + std::to_string(used) + ")");
  size_t spare = kWindowTextBytes - used;
  std::vector<uint8_t> text{kBlankCode};
  for (size_t i = 0; i < lines.size(); ++i) {
    text.insert(text.end(), lines[i].begin(), lines[i].end());
    size_t extra = spare / lines.size() + (i < spare % lines.size() ? 1 : 0);
    text.insert(text.end(), kLineEndBlanks + extra, kBlankCode);
    text.push_back(kResetCode);
  }
  text.push_back(kTextEndCode);
  return text;
}

// --- The colour bars ---------------------------------------------------------

constexpr int kLogoRowsFirst = 5, kLogoRowsLast = 94;  // colours 165..254
constexpr int kWaterBarRows = 43;                      // rows 95..137, colours 64..106

struct BarColour {
  Rgb hue;
  double centre, swing, phase;
};

const BarColour kBars[] = {
    {{1.0, 0.16, 0.10}, 40.0, 26.0, 0.0},
    {{0.18, 1.0, 0.22}, 52.0, 26.0, 2.1},
    {{0.20, 0.36, 1.0}, 64.0, 26.0, 4.2},
};
constexpr double kBarHalf = 7.5;
constexpr double kBarDrop = 70.0;  // how far below its place a bar starts and ends

Rgb SkyAt(int row) {
  double t = double(row) / kLogoRowsLast;
  return Mix(Rgb{0.0, 0.01, 0.08}, Rgb{0.30, 0.10, 0.34}, t * t);
}

// The bars' colours on logo row y with the bars at their places.
Rgb BarsAt(double y, const double* centres, double sky) {
  Rgb c = SkyAt(int(y)) * sky;
  for (int b = 0; b < 3; ++b) {
    double t = std::fabs(y - centres[b]) / kBarHalf;
    if (t >= 1.0) continue;
    double body = std::cos(t * M_PI / 2);
    c = c * (1.0 - body) + kBars[b].hue * body + Rgb{1, 1, 1} * std::pow(1.0 - t, 6) * 0.7;
  }
  return Clamp(c);
}

std::vector<uint8_t> MakeColourBarFrames(const DacPalette& palette) {
  std::vector<uint8_t> frames;
  for (int f = 0; f < kBarFrames; ++f) {
    double phase = 0.0, drop = 0.0, sky = 0.0;
    bool dark = f < 3 || f > 150;
    if (f < 27) {  // rise
      phase = f - 27;
      double u = (27.0 - f) / 24.0;
      drop = kBarDrop * u * u;
      sky = 1.0 - u;
    } else if (f < 127) {  // swing: frame 126 leads back to 27
      phase = f - 27;
    } else {  // sink, from where frame 106 left off
      phase = 80 + (f - 127);
      double u = (f - 126.0) / 25.0;
      drop = kBarDrop * u * u;
      sky = 1.0 - u;
    }
    if (f >= 27 && f < 127) sky = 1.0;
    double centres[3];
    for (int b = 0; b < 3; ++b)
      centres[b] = kBars[b].centre + kBars[b].swing * std::sin(2 * M_PI * phase / 100.0 + kBars[b].phase) + drop;
    for (int y = kLogoRowsFirst; y <= kLogoRowsLast; ++y) {
      std::array<uint8_t, 3> v = dark ? std::array<uint8_t, 3>{0, 0, 0} : ToDac(BarsAt(y, centres, sky));
      frames.insert(frames.end(), v.begin(), v.end());
    }
    for (int k = 0; k < kWaterBarRows; ++k) {
      int row = kHorizonRow + k;
      Rgb water = FromDac(palette, kWaterColour + k);
      if (k > 0 && !dark) {
        // The mirror of logo row 286 - 2 * row, darker and bluer.
        double mirrored = kHorizonRow - 1 - 2 * (row - kHorizonRow - 1);
        if (mirrored >= kLogoRowsFirst) {
          Rgb bars = BarsAt(mirrored, centres, sky);
          water = Clamp(water * 0.55 + bars * Rgb{0.5, 0.6, 0.8});
        }
      }
      std::array<uint8_t, 3> v = ToDac(water);
      frames.insert(frames.end(), v.begin(), v.end());
    }
  }
  return frames;
}

// --- The music ---------------------------------------------------------------

// The blocks follow each other as one piece: each is brought to the same
// loudness (RMS), unless that would lift its peak above 0.9.
constexpr double kVoiceLoudness = 0.26, kVoicePeak = 0.9;

std::vector<uint8_t> MakeVoice(const std::string& path, const WaterVoiceSpec& desc) {
  std::vector<double> sound = RenderSong(ReadSong(path), SampleRate(desc.time_constant), desc.samples, Ending::Once);
  Normalize(sound, 1.0);
  double energy = 0.0;
  for (double v : sound) energy += v * v;
  double rms = std::sqrt(energy / double(sound.size()));
  double gain = std::min(kVoicePeak, rms > 0 ? kVoiceLoudness / rms : kVoicePeak);
  for (double& v : sound) v *= gain;
  return ToUnsigned8(sound);
}

}  // namespace

std::vector<int> GlyphWidths(const std::vector<uint8_t>& font) {
  std::vector<int> widths;
  int strips = 0;
  for (size_t s = 0; s + kStripBytes <= font.size(); s += kStripBytes) {
    ++strips;
    if (font[s + kStripBytes - 1] == 0xFF) {
      widths.push_back(strips);
      strips = 0;
    }
  }
  return widths;
}

WaterContent MakeWaterContent(const std::string& data_dir, const std::string& font_dir) {
  WaterContent c;
  PaletteDesign palette = ReadPaletteDesign(data_dir + "/scene_palette.txt");
  std::vector<Statement> scene = ReadDescription(data_dir + "/scene.txt");
  c.scene_block = MakeSceneBlock(scene, palette, font_dir);
  c.window_text = MakeWindowText(data_dir + "/window_text.txt");
  // What the first pass of the text draws besides the letters, and how
  // many strips it must draw in all to take kFirstPassCalls calls.
  std::array<int, kLetters> counts{};
  int blanks = 0, pauses = 0;
  for (size_t i = 1; i + 1 < c.window_text.size(); ++i) {
    uint8_t b = c.window_text[i];
    if (b >= 'A' && b <= 'Z') ++counts[b - 'A'];
    if (b == kBlankCode) blanks += 5;
    if (b == kSmallBlankCode) blanks += 1;
    if (b == kPauseCode) ++pauses;
  }
  int strips = int(kFirstPassCalls) - 1 - 255 * pauses;
  WindowFontData font = MakeWindowFont(Find(scene, "font"), font_dir, counts, blanks, strips);
  c.window_font = font.font;
  c.glyph_start_table = font.table;
  c.colour_bar_frames = MakeColourBarFrames(palette.dac);
  for (int i = 0; i < kWaterVoices; ++i) {
    const WaterVoiceSpec& desc = kWaterVoiceSpecs[i];
    c.voice_samples[i] = MakeVoice(data_dir + "/" + desc.name + ".song", desc);
    c.voice_blocks[i] = OnceVoice(desc.time_constant, c.voice_samples[i]);
  }
  return c;
}

void PreviewWaterContent(const WaterContent& c, const Preview& preview) {
  DacPalette palette{};
  std::copy(c.scene_block.begin() + kScenePaletteOffset, c.scene_block.begin() + kScenePaletteOffset + 768,
            palette.begin());
  // The scene as the bars show it at a frame of their swing.
  DacPalette lit = palette;
  if (c.colour_bar_frames.size() == size_t(kBarFrames) * kBarFrameBytes) {
    const uint8_t* f = &c.colour_bar_frames[60 * kBarFrameBytes];
    std::copy(f, f + kBarLogoBytes, lit.begin() + 165 * 3);
    std::copy(f + kBarLogoBytes, f + kBarFrameBytes, lit.begin() + kWaterColour * 3);
  }
  std::vector<uint8_t> picture(c.scene_block.begin(), c.scene_block.begin() + kSceneWidth * kSceneHeight);
  preview.Picture("water_scene", kSceneWidth, kSceneHeight, picture, lit);
  // The font: every glyph side by side, in rows of 80 strips.
  int strips = int(c.window_font.size() / kStripBytes);
  int rows = (strips + 79) / 80;
  std::vector<uint8_t> sheet(size_t(320) * kStripRows * rows, 0);
  for (int s = 0; s < strips; ++s)
    for (int r = 0; r < kStripRows; ++r)
      for (int x = 0; x < kStripWidth; ++x)
        sheet[size_t((s / 80) * kStripRows + r) * 320 + (s % 80) * 4 + x] = c.window_font[size_t(s) * kStripBytes + r * 4 + x];
  preview.Picture("water_window_font", 320, kStripRows * rows, sheet, palette);
  for (int i = 0; i < kWaterVoices; ++i)
    preview.Voice(kWaterVoiceSpecs[i].name, c.voice_samples[i], SampleRate(kWaterVoiceSpecs[i].time_constant), false);
  // The music as the part plays it: entry 5, then entries 6..37 twice
  // (block numbers from 1; the part starts each block up to a frame late).
  const int order[] = {1, 3, 3, 3, 3, 2, 8, 6, 8, 6, 8, 6, 7, 9, 10, 9, 5, 9, 4, 9, 10, 9, 5, 9, 4, 9, 8, 6, 8, 6, 8, 6, 7};
  std::vector<uint8_t> piece;
  for (int pass = 0; pass < 2; ++pass)
    for (int k = pass; k < int(std::size(order)); ++k) {
      const std::vector<uint8_t>& b = c.voice_samples[order[k] - 1];
      piece.insert(piece.end(), b.begin(), b.end());
    }
  preview.Voice("water_music_in_play_order", piece, SampleRate(kRate10000), false);
}

}  // namespace content
