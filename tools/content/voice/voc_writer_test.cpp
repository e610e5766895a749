/*
 * Builds looped and played-once voices at several sample counts and checks the block chain by byte
 * offset, then the refusal of empty input and the rate formula. Comparing the size helpers with
 * real output keeps them in step with the writer.
 */
#include "tools/content/voice/voc_writer.h"

#include <gtest/gtest.h>

#include "tools/content/voice/voice_rate.h"

namespace content {
namespace {

// The step of 31 is odd, so values repeat only after 256 samples and a shifted copy shows up in
// the comparison.
std::vector<uint8_t> Samples(size_t n) {
  std::vector<uint8_t> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<uint8_t>(i * 31 + 7);
  return s;
}

uint32_t Length(const std::vector<uint8_t>& b, size_t at) {
  return b[at + 1] | (b[at + 2] << 8) | (b[at + 3] << 16);
}

class VoiceSizes : public ::testing::TestWithParam<size_t> {};

TEST_P(VoiceSizes, LoopedChainHasRepeatSoundEndRepeatTerminator) {
  size_t n = GetParam();
  std::vector<uint8_t> s = Samples(n);
  std::vector<uint8_t> b = LoopedVoice(kRate8000, s);
  ASSERT_EQ(b.size(), n + 17);
  EXPECT_EQ(b.size(), LoopedVoiceSize(static_cast<uint32_t>(n)));
  EXPECT_EQ(b[0], 6);
  EXPECT_EQ(Length(b, 0), 2u);
  EXPECT_EQ(b[4], 0xFF);
  EXPECT_EQ(b[5], 0xFF);
  EXPECT_EQ(b[6], 1);
  // n = 254 gives 256, which needs the second length byte; n = 70,000 gives 70,002, which needs
  // the third.
  EXPECT_EQ(Length(b, 6), n + 2);
  EXPECT_EQ(b[10], kRate8000);
  EXPECT_EQ(b[11], 0);
  EXPECT_TRUE(std::equal(s.begin(), s.end(), b.begin() + 12));
  // The sound block starts at 6 and takes 4 + 2 + n bytes, so this header is at 12 + n and the
  // terminator 4 bytes later.
  EXPECT_EQ(b[12 + n], 7);
  EXPECT_EQ(Length(b, 12 + n), 0u);
  EXPECT_EQ(b[16 + n], 0);
}

TEST_P(VoiceSizes, OnceChainHasSoundTerminator) {
  size_t n = GetParam();
  std::vector<uint8_t> s = Samples(n);
  std::vector<uint8_t> b = OnceVoice(kRate10000, s);
  ASSERT_EQ(b.size(), n + 7);
  EXPECT_EQ(b.size(), OnceVoiceSize(static_cast<uint32_t>(n)));
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(Length(b, 0), n + 2);
  EXPECT_EQ(b[4], kRate10000);
  EXPECT_EQ(b[5], 0);
  EXPECT_TRUE(std::equal(s.begin(), s.end(), b.begin() + 6));
  EXPECT_EQ(b[6 + n], 0);
}

// One sample, a length with all three length bytes in use, and the sizes of
// the show's voices.
INSTANTIATE_TEST_SUITE_P(Counts, VoiceSizes,
                         ::testing::Values(1, 254, 255, 256, 6674, 11761, 36257, 70000));

TEST(VoiceWriter, RejectsAnEmptyVoice) {
  EXPECT_THROW(OnceVoice(kRate8000, {}), std::invalid_argument);
  EXPECT_THROW(LoopedVoice(kRate8000, {}), std::invalid_argument);
}

TEST(VoiceRate, TimeConstantsGiveTheShowsRates) {
  EXPECT_DOUBLE_EQ(SampleRate(kRate8000), 8000.0);
  // 1,000,000 / 111 is 9009.009..., hence the tolerance; the divisors 125 and 100 give whole
  // rates.
  EXPECT_NEAR(SampleRate(kRate9009), 9009.0, 0.01);
  EXPECT_NEAR(SampleRate(kRate9524), 9523.8, 0.1);
  EXPECT_DOUBLE_EQ(SampleRate(kRate10000), 10000.0);
}

}  // namespace
}  // namespace content
