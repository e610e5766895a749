/*
 * Checks the picture pipeline on small inputs whose results can be worked out by hand: palette
 * parsing and ramp painting, placing and dithering colours, canvas ramp tracking, image filters,
 * and lighting. Design feeds description text through the same statement parser that the file
 * reader uses, so the tests need no files on disk. Where dithering or blurring spreads values, the
 * tests check means, sums and symmetry as well as single pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/content/picture/canvas.h"
#include "tools/content/picture/image_ops.h"
#include "tools/content/picture/lighting.h"
#include "tools/content/picture/palette_design.h"
#include "tools/content/picture/ramp_quantizer.h"

namespace content {
namespace {

PaletteDesign Design(const std::string& text) { return ParsePaletteDesign(ParseDescription(text, "p.txt")); }

// Red owns entries 1 to 4 and blue 5 to 8, both starting from black, so an index alone tells which
// ramp was picked.
const char* kTwoRamps = R"(
colour 0 #000000
ramp red first=1 count=4
stop 0 #000000
stop 1 #ff0000
ramp blue first=5 count=4
stop 0 #000000
stop 1 #0000ff
)";

TEST(PaletteDesign, PaintsRampsInSixBitSteps) {
  PaletteDesign p = Design(R"(
colour 0 #000000
colour 255 #ffffff
ramp warm first=10 count=3
stop 0.0 #000000
stop 0.5 #ff0000
stop 1.0 #ffff00
)");
  auto entry = [&](int i) { return std::array<int, 3>{p.dac[3 * i], p.dac[3 * i + 1], p.dac[3 * i + 2]}; };
  EXPECT_EQ(entry(0), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(entry(255), (std::array<int, 3>{63, 63, 63}));
  EXPECT_EQ(entry(10), (std::array<int, 3>{0, 0, 0}));
  // The ramp's three entries sit at t = 0, 0.5 and 1, so each lands exactly on a stop; entry 11 is
  // the middle one, with full red as 63.
  EXPECT_EQ(entry(11), (std::array<int, 3>{63, 0, 0}));
  EXPECT_EQ(entry(12), (std::array<int, 3>{63, 63, 0}));
  EXPECT_EQ(entry(13), (std::array<int, 3>{0, 0, 0}));  // named by nothing
  EXPECT_EQ(p.Find("warm").range.first, 10);
  EXPECT_THROW(p.Find("cold"), DescriptionError);
}

TEST(PaletteDesign, RejectsOverlapsAndDisorder) {
  const char* bad[] = {
      "colour 3 #000000\nramp r first=2 count=2\nstop 0 #000000",  // entry 3 twice
      "ramp r first=250 count=10\nstop 0 #000000",                 // past 255
      "ramp r first=1 count=2\nstop 0.5 #000000\nstop 0.2 #ffffff",  // falling stops
      "ramp r first=1 count=2",                                    // no stops
      "stop 0 #000000",                                            // no ramp
      "colour 1 #12345",                                           // not a colour
      "shade 1 #000000",                                           // unknown
  };
  for (const char* text : bad) EXPECT_THROW(Design(text), DescriptionError) << text;
}

TEST(RampQuantizer, PlacesColoursOnTheRampsLine) {
  PaletteDesign p = Design(kTwoRamps);
  ColourRange red = p.Find("red").range;
  EXPECT_NEAR(RampPosition(FromDac(p.dac, 3), p.dac, red), 2.0, 1e-9);
  // Entries 2 and 3 are at positions 1 and 2, so a quarter of the way between them is 1.25.
  EXPECT_NEAR(RampPosition(Mix(FromDac(p.dac, 2), FromDac(p.dac, 3), 0.25), p.dac, red), 1.25, 1e-9);
  EXPECT_NEAR(RampPosition(Rgb{2.0, 0.0, 0.0}, p.dac, red), 3.0, 1e-9);  // beyond the end
  EXPECT_NEAR(RampPosition(Rgb{0.0, 0.0, 0.5}, p.dac, red), 0.0, 1e-9);  // nothing red: black
}

TEST(RampQuantizer, DitherKeepsTheMeanPosition) {
  std::vector<ColourRange> ranges = {{10, 8}};
  Image<double> positions(16, 16, 2.25);
  Image<int> ramp(16, 16, 0);
  for (Dither d : {Dither::Ordered, Dither::Diffusion}) {
    IndexedImage out = DitherPositions(positions, ramp, ranges, d);
    double mean = 0.0;
    for (uint8_t v : out.pixels) {
      EXPECT_TRUE(v == 12 || v == 13) << int(v);
      mean += v - 10;
    }
    // Ordered dithering raises 4 of every 16 pixels to 13 and meets 2.25 exactly; diffusion drops
    // error at the image's edges, hence the tolerance.
    EXPECT_NEAR(mean / out.pixels.size(), 2.25, 0.02) << static_cast<int>(d);
  }
  IndexedImage none = DitherPositions(positions, ramp, ranges, Dither::None);
  EXPECT_EQ(none.pixels, std::vector<uint8_t>(256, 12));
  // A pixel with no ramp skips dithering and keeps the background, here 7.
  ramp.at(3, 3) = kNoRamp;
  EXPECT_EQ(DitherPositions(positions, ramp, ranges, Dither::None, 7).at(3, 3), 7);
}

TEST(Canvas, EdgesRememberTheRampBeneath) {
  Canvas c(3, 1);
  for (int x = 0; x < 3; ++x) c.Blend(x, 0, Rgb{0.5, 0, 0}, 1.0, 0);
  c.Blend(0, 0, Rgb{0, 0, 1}, 0.8, 1);    // mostly blue: blue on top of red
  c.Blend(1, 0, Rgb{0, 0, 1}, 0.3, 1);    // a little blue: red stays on top
  c.Blend(2, 0, Rgb{0, 0, 0}, 1.0, kNoRamp);  // a dark rim: the ramp stays
  EXPECT_EQ(c.ramp.at(0, 0), 1);
  EXPECT_EQ(c.ramp_beneath.at(0, 0), 0);
  EXPECT_EQ(c.ramp.at(1, 0), 0);
  EXPECT_EQ(c.ramp_beneath.at(1, 0), 1);
  EXPECT_EQ(c.ramp.at(2, 0), 0);
  EXPECT_EQ(c.colour.at(2, 0), (Rgb{0, 0, 0}));
}

TEST(Canvas, QuantizeTakesTheRampThatHoldsTheColour) {
  PaletteDesign p = Design(kTwoRamps);
  std::vector<ColourRange> ranges = {p.Find("red").range, p.Find("blue").range};
  Canvas c(3, 1);
  for (int x = 0; x < 3; ++x) c.Blend(x, 0, FromDac(p.dac, 3), 1.0, 0);
  c.Blend(1, 0, FromDac(p.dac, 8), 0.3, 1);   // still mostly red
  // A straight mix at 0.45 is about 0.37 red and 0.45 blue. It misses the blue line by 0.37 and
  // the red line by 0.45, so Quantize switches to the ramp beneath.
  c.Blend(2, 0, FromDac(p.dac, 8), 0.45, 1);  // red on top, but nearer blue
  IndexedImage out = Quantize(c, p.dac, ranges, Dither::None);
  EXPECT_EQ(out.at(0, 0), 3);
  EXPECT_GE(out.at(1, 0), 1);
  EXPECT_LE(out.at(1, 0), 4);
  EXPECT_GE(out.at(2, 0), 5);
  EXPECT_LE(out.at(2, 0), 8);
}

TEST(ImageOps, BlurDilateDownsampleShift) {
  Image<double> dot(21, 21, 0.0);
  dot.at(10, 10) = 1.0;
  Image<double> blurred = Blur(dot, 2.0);
  double sum = 0.0;
  for (double v : blurred.pixels) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-9);
  EXPECT_GT(blurred.at(10, 10), blurred.at(12, 10));
  // Both pixels lie two steps from the dot, one sideways and one upwards, so this checks that the
  // blur spreads equally in the two directions.
  EXPECT_NEAR(blurred.at(12, 10), blurred.at(10, 8), 1e-12);

  // A disc with a soft rim: the pixel on the radius is half covered.
  Image<double> disc = Dilate(dot, 3.0);
  EXPECT_DOUBLE_EQ(disc.at(12, 10), 1.0);
  EXPECT_DOUBLE_EQ(disc.at(13, 10), 0.5);
  EXPECT_DOUBLE_EQ(disc.at(14, 10), 0.0);
  // The corner is about 4.24 away, so a square neighbourhood would fail here where a disc passes.
  EXPECT_DOUBLE_EQ(disc.at(13, 13), 0.0);

  Image<double> half = Downsample(Image<double>(4, 2, 0.5), 2);
  EXPECT_EQ(half.width, 2);
  EXPECT_DOUBLE_EQ(half.at(1, 0), 0.5);
  EXPECT_THROW(Downsample(Image<double>(3, 2), 2), std::invalid_argument);

  EXPECT_DOUBLE_EQ(Shift(dot, 2, -1).at(12, 9), 1.0);
}

TEST(Lighting, BevelFacesOutwardAndTheLitSideIsBrighter) {
  Image<double> square(40, 40, 0.0);
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 30; ++x) square.at(x, y) = 1.0;
  Image<double> h = BevelHeights(square, 3.0);
  EXPECT_DOUBLE_EQ(h.at(20, 20), 1.0);
  // The rim pixel's blur is just above 0.5, so its height is small; the pixel at x = 5 has no
  // coverage and is 0 whatever the blur.
  EXPECT_LT(h.at(10, 20), 0.5);
  EXPECT_DOUBLE_EQ(h.at(5, 20), 0.0);
  Image<Normal> n = SurfaceNormals(h, 4.0);
  EXPECT_NEAR(n.at(20, 20).z, 1.0, 1e-3);
  // Heights rise to the right here, and the normal takes the negated slope, so x is negative.
  // Columns 11 and 28 mirror each other in the square 10..29.
  EXPECT_LT(n.at(11, 20).x, -0.2);  // the left rim faces left
  EXPECT_GT(n.at(28, 20).x, 0.2);
  Light light;
  EXPECT_GT(Diffuse(n.at(11, 20), light), Diffuse(n.at(28, 20), light));  // lit from the left
  EXPECT_GT(Specular(n.at(20, 11), light), Specular(n.at(20, 28), light));  // and from above
}

}  // namespace
}  // namespace content
