#include "tools/content/loader/loader_content.h"

#include <gtest/gtest.h>

#include <exception>
#include <fstream>
#include <iterator>

#include "kv_data_loader.h"
#include "tools/content/gif/reference_gif_decoder.h"
#include "tools/content/voice/voc_writer.h"

namespace content {
namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t Length24(const std::vector<uint8_t>& b, size_t at) { return b[at + 1] | (b[at + 2] << 8) | (b[at + 3] << 16); }

class LoaderContentTest : public ::testing::Test {
 protected:
  // A failure to make the content fails every test (an exception here
  // would only skip them).
  static void SetUpTestSuite() {
    try {
      content_ = new LoaderContent(MakeLoaderContent(KV_LOADER_DATA_DIR, KV_FONT_DIR));
    } catch (const std::exception& e) {
      error_ = e.what();
    }
  }
  static void TearDownTestSuite() { delete content_; }
  void SetUp() override { ASSERT_NE(content_, nullptr) << error_; }
  static const LoaderContent& c() { return *content_; }

 private:
  static LoaderContent* content_;
  static inline std::string error_;
};

LoaderContent* LoaderContentTest::content_ = nullptr;

TEST_F(LoaderContentTest, PassesItsOwnChecks) { EXPECT_NO_THROW(CheckLoaderContent(c())); }

TEST_F(LoaderContentTest, TitlePictureDecodesAsTheLoaderReadsIt) {
  const std::vector<uint8_t>& b = c().title_picture.bytes;
  ASSERT_GT(b.size(), 800u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 6), "GIF87a");
  EXPECT_EQ(b[6] | (b[7] << 8), 320);
  EXPECT_EQ(b[8] | (b[9] << 8), 200);
  EXPECT_EQ(b[10], 0x97);
  EXPECT_EQ(b[781], 0x2C);
  EXPECT_EQ(b[790], 0x07);
  EXPECT_EQ(b[791], 8);
  EXPECT_EQ(b[b.size() - 2], 0x00);
  EXPECT_EQ(b.back(), 0x3B);

  testing::DecodedGif d = testing::ReferenceGifDecoder::Gif87a().Decode(b);
  EXPECT_EQ(d.error, "");
  EXPECT_TRUE(d.began_with_clear);
  EXPECT_EQ(d.clears_when_full, 1);
  EXPECT_EQ(d.clears_not_full, 0);
  EXPECT_TRUE(d.end_in_last_byte);
  EXPECT_EQ(d.skipped, std::vector<uint8_t>{0x00});
  ASSERT_EQ(d.pixels.size(), 64000u);
  EXPECT_EQ(d.pixels, c().title_pixels.pixels);

  int drawn = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      uint8_t v = d.pixels[320 * y + x];
      EXPECT_LE(v, 175);
      if (y < 126 || y > 197) {
        ASSERT_EQ(v, 0) << "row " << y;
      }
      drawn += v != 0;
    }
  }
  // A designed strip, not a blank one: most of its pixels carry colour.
  EXPECT_GT(drawn, 320 * 72 / 2);
}

TEST_F(LoaderContentTest, TitlePaletteIsSixBitWithBlackColourZero) {
  for (uint8_t v : c().title_palette) EXPECT_LE(v, 63);
  EXPECT_EQ(c().title_palette[0], 0);
  EXPECT_EQ(c().title_palette[1], 0);
  EXPECT_EQ(c().title_palette[2], 0);
}

void ExpectLoopedChain(const std::vector<uint8_t>& b, size_t at, uint8_t time_constant, uint32_t samples) {
  EXPECT_EQ(b[at], 6);
  EXPECT_EQ(Length24(b, at), 2u);
  EXPECT_EQ(b[at + 4], 0xFF);
  EXPECT_EQ(b[at + 5], 0xFF);
  EXPECT_EQ(b[at + 6], 1);
  EXPECT_EQ(Length24(b, at + 6), samples + 2);
  EXPECT_EQ(b[at + 10], time_constant);
  EXPECT_EQ(b[at + 11], 0);
  EXPECT_EQ(b[at + 12 + samples], 7);
  EXPECT_EQ(Length24(b, at + 12 + samples), 0u);
  EXPECT_EQ(b[at + 16 + samples], 0);
}

TEST_F(LoaderContentTest, VoicesHoldStripLoopThenTitleLoop) {
  const std::vector<uint8_t>& b = c().voices;
  ASSERT_EQ(b.size(), 11778u + 6691u);
  ExpectLoopedChain(b, 0, 131, 11761);
  ExpectLoopedChain(b, 0x2E02, 156, 6674);
}

// Played over and over, the step from a loop's last sample to its first is
// no larger than the loop's ordinary steps from sample to sample.
TEST_F(LoaderContentTest, LoopsRepeatWithoutAClick) {
  for (const std::vector<uint8_t>* loop : {&c().strip_loop, &c().title_loop}) {
    std::vector<int> steps;
    for (size_t i = 1; i < loop->size(); ++i) steps.push_back(std::abs((*loop)[i] - (*loop)[i - 1]));
    std::sort(steps.begin(), steps.end());
    int seam = std::abs(loop->front() - loop->back());
    EXPECT_LE(seam, steps[steps.size() * 95 / 100]);
    // And it is music, not silence.
    EXPECT_GT(steps[steps.size() / 2], 0);
  }
}

TEST_F(LoaderContentTest, MadeAgainGivesTheSameBytes) {
  LoaderContent again = MakeLoaderContent(KV_LOADER_DATA_DIR, KV_FONT_DIR);
  EXPECT_EQ(again.title_picture.bytes, c().title_picture.bytes);
  EXPECT_EQ(again.title_palette, c().title_palette);
  EXPECT_EQ(again.voices, c().voices);
}

// The build ran the generator as its own process; its files and the bytes
// the programs link hold what a fresh run makes here.
TEST_F(LoaderContentTest, BuiltAndEmbeddedBytesAreTheGeneratorsBytes) {
  const std::string out = KV_LOADER_OUTPUT_DIR;
  EXPECT_EQ(ReadFile(out + "/title_picture.gif"), c().title_picture.bytes);
  EXPECT_EQ(ReadFile(out + "/loader_voices.bin"), c().voices);
  std::vector<uint8_t> palette = ReadFile(out + "/title_palette.bin");
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), c().title_palette.begin(), c().title_palette.end()));

  EXPECT_EQ(std::vector<uint8_t>(kTitlePicture, kTitlePicture + kTitlePictureSize), c().title_picture.bytes);
  EXPECT_EQ(std::vector<uint8_t>(kLoaderVoices, kLoaderVoices + kLoaderVoicesSize), c().voices);
  ASSERT_EQ(kTitlePaletteSize, 768u);
  EXPECT_TRUE(std::equal(kTitlePalette, kTitlePalette + 768, c().title_palette.begin()));
}

}  // namespace
}  // namespace content
