/*
 * Writes five samples in two calls to a temporary file and checks the header and data bytes, then
 * checks that Open fails in a missing directory. The file is decoded by little-endian helpers of
 * the test's own, so the writer's byte order is checked too.
 */
#include "host/sound_wav_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace host {
namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened before the shift, as a promoted int would shift into its sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

TEST(WavWriter, WritesRiff48kMono16) {
  const std::string path = testing::TempDir() + "kv_sound_test.wav";
  {
    WavWriter wav;
    ASSERT_TRUE(wav.Open(path));
    const int16_t a[] = {0, 1, -1};
    // Both ends of the 16-bit range: 32767 is stored as FF 7F, -32768 as 00 80.
    const int16_t b[] = {32767, -32768};
    wav.Write(a, 3);
    wav.Write(b, 2);
    EXPECT_EQ(wav.samples(), 5u);
    EXPECT_TRUE(wav.Close());
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(f.size(), 44u + 10u);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "RIFF");
  // 36 header bytes after the size field, and 5 samples of 2 bytes.
  EXPECT_EQ(U32(f, 4), 36u + 10u);
  EXPECT_EQ(std::string(f.begin() + 8, f.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(U32(f, 16), 16u);
  EXPECT_EQ(U16(f, 20), 1);      // PCM
  EXPECT_EQ(U16(f, 22), 1);      // mono
  EXPECT_EQ(U32(f, 24), 48000u);
  EXPECT_EQ(U32(f, 28), 96000u);
  EXPECT_EQ(U16(f, 32), 2);
  EXPECT_EQ(U16(f, 34), 16);
  EXPECT_EQ(std::string(f.begin() + 36, f.begin() + 40), "data");
  EXPECT_EQ(U32(f, 40), 10u);
  EXPECT_EQ(int16_t(U16(f, 44)), 0);
  EXPECT_EQ(int16_t(U16(f, 46)), 1);
  EXPECT_EQ(int16_t(U16(f, 48)), -1);
  EXPECT_EQ(int16_t(U16(f, 50)), 32767);
  EXPECT_EQ(int16_t(U16(f, 52)), -32768);
  std::remove(path.c_str());
}

TEST(WavWriter, OpenFailsWhereNoFileCanBe) {
  WavWriter wav;
  EXPECT_FALSE(wav.Open("/nonexistent-dir/x.wav"));
  EXPECT_FALSE(wav.is_open());
}

}  // namespace
}  // namespace host
