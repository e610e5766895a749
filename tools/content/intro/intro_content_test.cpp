// The intro program's content: it keeps every fact its checks name, its
// streams decode in the program's order to the drawn pixels (BoltPicture2
// with the settings the earlier streams left), and the checks refuse
// content that breaks a rule.
#include "tools/content/intro/intro_content.h"

#include <gtest/gtest.h>

#include "tools/content/gif/reference_gif_decoder.h"

namespace content {
namespace {

const IntroContent& Content() {
  static const IntroContent c = MakeIntroContent(KV_INTRO_DATA_DIR, KV_FONT_DIR);
  return c;
}

TEST(IntroContent, KeepsItsFacts) { EXPECT_NO_THROW(CheckIntroContent(Content())); }

TEST(IntroContent, StreamsDecodeInTheProgramsOrder) {
  auto decoder = testing::ReferenceGifDecoder::ZeroSignature();
  for (const char* name : {"HandPicture", "BoltPicture1", "BoltPicture2", "WordmarkPicture", "CyclingPicture1",
                           "CyclingPicture2", "ClosingPicture"}) {
    SCOPED_TRACE(name);
    const IntroPicture& p = Content().Picture(name);
    testing::DecodedGif d = decoder.Decode(p.stream.bytes);
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(d.signature_matched, std::string(name) != "BoltPicture2");
    EXPECT_EQ(d.pixels, p.pixels.pixels);
    EXPECT_TRUE(d.end_in_last_byte);
    if (std::string(name) == "BoltPicture2") {
      // The table's last seven bytes pass through the block loop, as does
      // the 00h after the image.
      EXPECT_EQ(d.skipped, (std::vector<uint8_t>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}));
    }
  }
}

TEST(IntroContent, ChecksRefuseBrokenContent) {
  struct Case {
    const char* what;
    void (*spoil)(IntroContent&);
  };
  const Case cases[] = {
      {"a hand pixel in row 100", [](IntroContent& c) { c.pictures[0].pixels.at(10, 100) = 80; }},
      {"a wordmark pixel in row 99", [](IntroContent& c) { c.pictures[3].pixels.at(10, 99) = 5; }},
      {"a bolt pixel of the hand's colours", [](IntroContent& c) { c.pictures[1].pixels.at(0, 0) = 70; }},
      {"a show pixel in row 9", [](IntroContent& c) { c.pictures[4].pixels.at(5, 9) = 30; }},
      {"a cycling picture using 101", [](IntroContent& c) { c.pictures[5].pixels.at(5, 50) = 101; }},
      {"BoltPicture2 with zero bytes", [](IntroContent& c) { c.pictures[2].stream.bytes[0] = 0; }},
      {"colour 101 lit", [](IntroContent& c) { c.cycling_palette[3 * 101] = 1; }},
      {"a seam in the cycle ramp", [](IntroContent& c) { c.cycling_palette[3 * 80 + 1] ^= 1; }},
      {"a short IntroLoop", [](IntroContent& c) { c.voices[0].chain.pop_back(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    IntroContent spoilt = Content();
    k.spoil(spoilt);
    EXPECT_THROW(CheckIntroContent(spoilt), std::runtime_error);
  }
}

}  // namespace
}  // namespace content
