#include "tools/content/gif/gif_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "tools/content/gif/reference_gif_decoder.h"

namespace content {
namespace {

using testing::DecodedGif;
using testing::ReferenceGifDecoder;

std::vector<uint8_t> MakePixels(int w, int h, const std::function<uint8_t(int, int)>& f) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = f(x, y);
  return p;
}

uint8_t Noise(int x, int y) {
  uint32_t v = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  v ^= v >> 13;
  v *= 0x5bd1e995u;
  v ^= v >> 15;
  return static_cast<uint8_t>(v);
}

GifColourTable SomeTable() {
  GifColourTable t;
  for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>(i * 7);
  return t;
}

int Word(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

// Every fact of the layout, read straight from the bytes.
void ExpectLayout(const GifStream& s, const GifPicture& p) {
  const std::vector<uint8_t>& b = s.bytes;
  ASSERT_GT(b.size(), 13u + 768 + 10 + 3);
  if (p.signature == GifSignature::Gif87a) {
    EXPECT_EQ(std::string(b.begin(), b.begin() + 6), "GIF87a");
  } else {
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 6), std::vector<uint8_t>(6, 0));
  }
  EXPECT_EQ(Word(b, 6), p.width);
  EXPECT_EQ(Word(b, 8), p.height);
  EXPECT_EQ(b[10], 0x97);
  EXPECT_EQ(b[11], 0);
  EXPECT_EQ(b[12], 0);
  EXPECT_TRUE(std::equal(p.colour_table.begin(), p.colour_table.end(), b.begin() + 13));
  size_t at = 13 + 768;
  EXPECT_EQ(b[at], 0x2C);
  EXPECT_EQ(Word(b, at + 1), 0);
  EXPECT_EQ(Word(b, at + 3), 0);
  EXPECT_EQ(Word(b, at + 5), p.width);
  EXPECT_EQ(Word(b, at + 7), p.height);
  EXPECT_EQ(b[at + 9], 0x07);
  EXPECT_EQ(b[at + 10], 8);
  at += 11;
  while (at < b.size() && b[at] != 0) at += b[at] + 1;
  ASSERT_EQ(at + 2, b.size()) << "sub-blocks must end right before 00h 3Bh";
  EXPECT_EQ(b[at], 0x00);
  EXPECT_EQ(b[at + 1], 0x3B);
}

// What the show's decoder sees: one image, ClearCode first and whenever the
// table is full, EndCode in the last data byte, then only the terminator.
void ExpectDecodes(const DecodedGif& d, const GifStream& s, const std::vector<uint8_t>& pixels) {
  EXPECT_EQ(d.error, "");
  EXPECT_EQ(d.images, 1);
  EXPECT_TRUE(d.began_with_clear);
  EXPECT_EQ(d.clears_when_full, s.table_fills);
  EXPECT_EQ(d.clears_not_full, 0);
  EXPECT_TRUE(d.end_code_read);
  EXPECT_TRUE(d.end_in_last_byte);
  EXPECT_EQ(d.trailer_offset, s.bytes.size() - 1);
  EXPECT_EQ(d.pixels, pixels);
}

struct Case {
  const char* name;
  int width;
  int height;
  std::function<uint8_t(int, int)> pixel;
  int fills;  // -1: at least one, count not fixed here
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class GifWriterCases : public ::testing::TestWithParam<Case> {};

TEST_P(GifWriterCases, KeepsLayoutAndDecodesToThePixels) {
  const Case& c = GetParam();
  std::vector<uint8_t> pixels = MakePixels(c.width, c.height, c.pixel);
  for (GifSignature sig : {GifSignature::Gif87a, GifSignature::ZeroBytes}) {
    GifPicture p{c.width, c.height, pixels, SomeTable(), sig};
    GifStream s = WriteGif(p);
    ExpectLayout(s, p);
    ReferenceGifDecoder decoder = sig == GifSignature::Gif87a ? ReferenceGifDecoder::Gif87a()
                                                              : ReferenceGifDecoder::ZeroSignature();
    DecodedGif d = decoder.Decode(s.bytes);
    EXPECT_TRUE(d.signature_matched);
    ExpectDecodes(d, s, pixels);
    EXPECT_EQ(d.skipped, std::vector<uint8_t>{0x00});
    if (c.fills >= 0) {
      EXPECT_EQ(s.table_fills, c.fills);
    } else {
      EXPECT_GE(s.table_fills, 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, GifWriterCases,
    ::testing::Values(
        Case{"OnePixel", 1, 1, [](int, int) { return uint8_t{200}; }, 0},
        Case{"TwoPixels", 2, 1, [](int x, int) { return uint8_t(x * 255); }, 0},
        // One long run: every code after the first two is the entry being
        // defined by that very code.
        Case{"BlankScreen", 320, 200, [](int, int) { return uint8_t{0}; }, 0},
        Case{"AllValues", 256, 3, [](int x, int y) { return uint8_t(x ^ y); }, 0},
        Case{"Gradient", 320, 57, [](int x, int y) { return uint8_t((x + y) / 3); }, 0},
        // Codes of every width, and more than one full table.
        Case{"Noise", 320, 200, Noise, -1},
        Case{"SparseNoise", 320, 200, [](int x, int y) { return uint8_t(Noise(x, y) & 3); }, -1}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(GifWriter, NoiseFillsTheTableAsOftenAsTheDecoderClears) {
  std::vector<uint8_t> pixels = MakePixels(320, 200, Noise);
  GifStream s = WriteGif(GifPicture{320, 200, pixels, SomeTable()});
  // 64,000 pixels of noise need about one code per pixel; a table holds
  // 3,838 pixel codes.
  EXPECT_GE(s.table_fills, 15);
  EXPECT_EQ(ReferenceGifDecoder::Gif87a().Decode(s.bytes).clears_when_full, s.table_fills);
}

TEST(GifWriter, FillCountGrowsWithTheLengthOfADetailedPicture) {
  // Rows of noise after a blank top: a caller can tune the fill count by how
  // much detail a picture holds.
  int previous = -1;
  for (int rows : {10, 40, 120}) {
    std::vector<uint8_t> pixels =
        MakePixels(320, 200, [rows](int x, int y) { return y < 200 - rows ? 0 : Noise(x, y); });
    int fills = WriteGif(GifPicture{320, 200, pixels, SomeTable()}).table_fills;
    EXPECT_GT(fills, previous);
    previous = fills;
  }
}

// A stream whose signature the decoder does not expect is read with the
// settings of the stream before it: its colour table is taken from offset 6,
// and the table's last seven bytes reach the block loop, where they are
// passed over.
TEST(GifWriter, StreamWithForeignSignatureDecodesAfterAMatchingOne) {
  std::vector<uint8_t> first = MakePixels(320, 200, [](int x, int y) { return uint8_t(x + y); });
  std::vector<uint8_t> second = MakePixels(320, 200, [](int x, int y) { return uint8_t(x * y); });
  GifColourTable table = SomeTable();
  const uint8_t tail[7] = {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF};
  std::copy(std::begin(tail), std::end(tail), table.end() - 7);

  GifStream a = WriteGif(GifPicture{320, 200, first, SomeTable(), GifSignature::ZeroBytes});
  GifStream b = WriteGif(GifPicture{320, 200, second, table, GifSignature::Gif87a});

  ReferenceGifDecoder decoder = ReferenceGifDecoder::ZeroSignature();
  ASSERT_TRUE(decoder.Decode(a.bytes).signature_matched);
  DecodedGif d = decoder.Decode(b.bytes);
  EXPECT_FALSE(d.signature_matched);
  ExpectDecodes(d, b, second);
  std::vector<uint8_t> skipped(std::begin(tail), std::end(tail));
  skipped.push_back(0x00);
  EXPECT_EQ(d.skipped, skipped);
}

TEST(GifWriter, RejectsAPixelCountThatDoesNotMatchTheSize) {
  std::vector<uint8_t> pixels(99);
  EXPECT_THROW(WriteGif(GifPicture{10, 10, pixels, SomeTable()}), std::invalid_argument);
}

}  // namespace
}  // namespace content
