// The picture decoder on the machine: LZW edge cases, header fields it
// ignores, kept screen settings, 16-bit wrap of source and destination,
// and streams it cannot follow.
#include "kit/gif_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kit/gif_test_writer.h"
#include "kit/test_program.h"
#include "pc/rt/dos.h"
#include "pc/rt/far_block.h"

const uint8_t GifSignature[6] = {'G', 'I', 'F', '8', '7', 'a'};

namespace {

dos::FarBlock SourceBlock("GifSource", 0x10000);
dos::FarBlock DestBlock("GifDest", 0x10000);

constexpr uint8_t kUntouched = 0xEE;
using Bytes = std::vector<uint8_t>;

struct Decode {
  Bytes stream;
  uint16_t source_offset = 0;
  uint16_t dest_offset = 0;
};

// Decodes the streams one after another in one program run, each from a
// zeroed source segment into a destination segment of kUntouched; returns
// each destination segment.
std::vector<Bytes> DecodeInTurn(const std::vector<Decode>& decodes) {
  std::vector<Bytes> out;
  pc::Machine m(pc::MachineOptions{});
  RunProgram(m, [&] {
    for (const Decode& d : decodes) {
      ASSERT_LE(d.stream.size(), 0x10000u);
      dos::FillFar(SourceBlock.ptr(), 0, 0x10000);
      dos::WriteFar(SourceBlock.at(d.source_offset), d.stream.data(), uint32_t(d.stream.size()));
      dos::FillFar(DestBlock.ptr(), kUntouched, 0x10000);
      DecodeGif(SourceBlock.at(d.source_offset), DestBlock.at(d.dest_offset));
      Bytes dest(0x10000);
      dos::ReadFar(DestBlock.ptr(), dest.data(), 0x10000);
      out.push_back(dest);
    }
  });
  return out;
}

Bytes DecodeOne(const Bytes& stream) { return DecodeInTurn({{stream}}).front(); }

// `pixels` from `offset` on (wrapping), kUntouched elsewhere.
testing::AssertionResult Holds(const Bytes& dest, const Bytes& pixels, uint16_t offset = 0) {
  Bytes want(0x10000, kUntouched);
  for (size_t i = 0; i < pixels.size(); ++i) want[uint16_t(offset + i)] = pixels[i];
  auto diff = std::mismatch(dest.begin(), dest.end(), want.begin());
  if (diff.first == dest.end()) return testing::AssertionSuccess();
  size_t at = size_t(diff.first - dest.begin());
  return testing::AssertionFailure() << "first difference at offset " << at << ": "
                                     << int(*diff.first) << " instead of " << int(*diff.second);
}

// Rows of runs and noise: repeats that build long strings, and enough
// variety to fill the code table.
Bytes Picture(size_t n, int values, uint32_t seed) {
  Bytes p(n);
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    p[i] = (i / 37) % 3 != 0 ? uint8_t((i / 11) % values) : uint8_t((seed >> 16) % values);
  }
  return p;
}

// A stream of hand-chosen codes at 7 bits a pixel: every code is one byte
// wide (clear code 80h, end code 81h, first free entry 82h).
Bytes ByteCodes(const Bytes& codes, Bytes after_image = {0x00, 0x3B}) {
  GifFrame f;
  f.pixel_bits = 7;
  f.after_image = after_image;
  return WriteGif(f, PackSubBlocks(WithWidths(std::vector<uint16_t>(codes.begin(), codes.end()), 7)));
}

TEST(DecodeGif, CodeEqualToNextCodeRepeatsThePreviousStringsFirstValue) {
  // 1, 2 (defines 82h = 1 2), then 83h, the free entry: 2 2. The codes
  // after it (1 2, 2 2, 1 2 2) show that 83h and only 83h was defined.
  EXPECT_TRUE(Holds(DecodeOne(ByteCodes({0x80, 1, 2, 0x83, 0x82, 0x83, 0x85, 0x81})),
                    {1, 2, 2, 2, 1, 2, 2, 2, 1, 2, 2}));
}

TEST(DecodeGif, FirstCodeAfterClearDefinesNothing) {
  // After the second clear, 3 is written alone; 82h is then the free entry
  // 3 3, not 2 3 or the 1 2 of before the clear.
  EXPECT_TRUE(Holds(DecodeOne(ByteCodes({0x80, 1, 2, 0x80, 3, 0x82, 0x81})), {1, 2, 3, 3, 3}));
}

TEST(DecodeGif, FullTableThenClearGoesOnWithNineBitCodes) {
  Bytes pixels = Picture(64000, 256, 1);
  std::vector<uint16_t> codes = EncodeLzw(pixels, 8);
  ASSERT_GE(std::count(codes.begin(), codes.end(), 256), 4) << "the table fills several times";
  GifFrame f;
  EXPECT_TRUE(Holds(DecodeOne(EncodeGif(f, pixels)), pixels));
}

TEST(DecodeGif, FieldsItDoesNotConsult) {
  struct Case {
    const char* name;
    GifFrame frame;
  } cases[] = {
      {"plain", {}},
      {"code size byte 2", [] { GifFrame f; f.code_size = 2; return f; }()},
      {"interlaced: stream order", [] { GifFrame f; f.image_flags = 0x47; return f; }()},
      {"local table of the global size", [] { GifFrame f; f.image_flags = 0x80; return f; }()},
      {"extension bytes skipped singly",
       [] { GifFrame f; f.before_image = {0x21, 0xF9, 0x04, 0x01, 0x0A, 0x00, 0x00, 0x00}; return f; }()},
      {"4 bits a pixel", [] { GifFrame f; f.pixel_bits = 4; f.code_size = 8; return f; }()},
  };
  for (const Case& c : cases) {
    Bytes pixels = Picture(5000, 1 << c.frame.pixel_bits, 7);
    EXPECT_TRUE(Holds(DecodeOne(EncodeGif(c.frame, pixels)), pixels)) << c.name;
  }
}

TEST(DecodeGif, SameStreamTwiceGivesTheSameBytes) {
  Bytes stream = EncodeGif({}, Picture(64000, 256, 3));
  std::vector<Bytes> out = DecodeInTurn({{stream}, {stream}});
  EXPECT_EQ(out[0], out[1]);
}

TEST(DecodeGif, DestinationAndSourceWrapInTheirSegments) {
  Bytes pixels = Picture(512, 256, 5);
  Bytes stream = EncodeGif({}, pixels);
  std::vector<Bytes> out = DecodeInTurn({{stream, 0, 0xFF00}, {stream, 0xFFF0, 0}});
  EXPECT_TRUE(Holds(out[0], pixels, 0xFF00)) << "pixels 256 on at offset 0000h";
  EXPECT_TRUE(Holds(out[1], pixels)) << "stream bytes 16 on read at offset 0000h";
}

TEST(DecodeGif, DecodingStopsAtTheDestinationSegmentsEnd) {
  // Nothing reaches the memory after the destination segment.
  Bytes stream = EncodeGif({}, Picture(1024, 256, 9));
  Bytes after(256), before(256);
  pc::Machine m(pc::MachineOptions{});
  RunProgram(m, [&] {
    dos::WriteFar(SourceBlock.ptr(), stream.data(), uint32_t(stream.size()));
    pc::FarPtr next{uint16_t(DestBlock.segment() + 0x1000), 0};
    dos::ReadFar(next, before.data(), 256);
    DecodeGif(SourceBlock.ptr(), DestBlock.at(0xFF00));
    dos::ReadFar(next, after.data(), 256);
  });
  EXPECT_EQ(after, before);
}

// A stream laid out for the screen settings of the stream before it, with
// another signature: its colour table is taken from offset 6 on.
TEST(DecodeGif, OtherSignatureUsesTheSettingsOfTheLastMatch) {
  Bytes pixels8 = Picture(3000, 256, 11);
  Bytes pixels4 = Picture(3000, 16, 13);
  GifFrame eight, four;
  four.pixel_bits = 4;

  // A full stream whose six zero bytes are not this program's signature:
  // 768 bytes from offset 6 take its descriptor and most of its table; the
  // table's last seven bytes pass the block loop before the image.
  GifFrame zero8 = eight;
  zero8.signature = {0, 0, 0, 0, 0, 0};
  zero8.colour_table = Bytes(768, 0x10);
  std::copy_n(Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF}.begin(), 7, zero8.colour_table.end() - 7);
  Bytes other8 = EncodeGif(zero8, pixels8);

  // Six zero bytes, 48 table bytes, the image: a 4-bit stream without a
  // screen descriptor.
  Bytes other4 = EncodeGif(four, pixels4);
  std::fill_n(other4.begin(), 6, 0);
  other4.erase(other4.begin() + 6, other4.begin() + 13);

  std::vector<Bytes> out = DecodeInTurn({{EncodeGif(eight, pixels8)}, {other8},
                                         {EncodeGif(four, pixels4)}, {other4}});
  EXPECT_TRUE(Holds(out[1], pixels8));
  EXPECT_TRUE(Holds(out[3], pixels4));
}

Bytes TableFullWithoutClear() {
  // 3839 codes of 0 define entries 258 to 4095; the root after them would
  // need entry 4096.
  std::vector<uint16_t> codes{256};
  codes.insert(codes.end(), 3839, 0);
  codes.push_back(5);
  codes.push_back(257);
  return WriteGif({}, PackSubBlocks(WithWidths(codes, 8)));
}

TEST(DecodeGif, StreamsItCannotFollowEndTheImage) {
  Bytes second_image = ByteCodes({0x80, 1, 0x81}, {0x00, 0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0x07, 7,
                                                   0x03, 0x80, 2, 0x81, 0x00, 0x3B});
  struct Case {
    const char* name;
    Bytes stream;
    Bytes pixels;
  } cases[] = {
      {"sub-blocks end before the end code", ByteCodes({0x80, 1, 2}), {1, 2}},
      {"code above the next free entry", ByteCodes({0x80, 1, 2, 0x90, 3, 0x81}), {1, 2}},
      {"free entry first after a clear", ByteCodes({0x80, 1, 0x80, 0x82, 4, 0x81}), {1}},
      {"a 4097th entry", TableFullWithoutClear(), Bytes(3839, 0)},
      {"a second image", second_image, {1}},
      {"no trailer", ByteCodes({0x80, 1, 0x81}, {}), {1}},
      {"no image, no trailer", Bytes(6, 0x47), {}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Holds(DecodeOne(c.stream), c.pixels)) << c.name;
}

}  // namespace
