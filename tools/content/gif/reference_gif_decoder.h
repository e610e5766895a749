// A test decoder that reads a stream the way the show's programs do: the
// signature test that keeps the previous stream's settings on a mismatch,
// the colour table always skipped, the byte-by-byte block loop, 9- to 12-bit
// codes widened right after the entry that reaches the code limit, and no
// entry for the first code after a clear. Besides the pixels it reports what
// it saw of the stream's structure.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace content::testing {

struct DecodedGif {
  std::vector<uint8_t> pixels;
  bool signature_matched = false;
  int images = 0;
  bool began_with_clear = false;
  int clears_when_full = 0;       // ClearCodes after the first, read with 4096 entries defined
  int clears_not_full = 0;        // ClearCodes after the first, read with fewer entries
  bool end_code_read = false;
  bool end_in_last_byte = false;  // no data byte of the sub-blocks left after EndCode
  size_t trailer_offset = 0;      // where the block loop met 3Bh
  std::vector<uint8_t> skipped;   // bytes the block loop passed over
  std::string error;              // empty for a stream decoded without surprises
};

class ReferenceGifDecoder {
 public:
  explicit ReferenceGifDecoder(std::array<uint8_t, 6> signature) : signature_(signature) {}
  static ReferenceGifDecoder Gif87a() { return ReferenceGifDecoder({'G', 'I', 'F', '8', '7', 'a'}); }
  static ReferenceGifDecoder ZeroSignature() { return ReferenceGifDecoder({0, 0, 0, 0, 0, 0}); }

  // Settings persist from one call to the next, as in a program's run.
  DecodedGif Decode(std::span<const uint8_t> stream);

 private:
  std::array<uint8_t, 6> signature_;
  int pixel_bits_ = 8;
  bool table_present_ = false;
};

}  // namespace content::testing
