// Hand-made picture streams for the decoder's tests: LZW codes as the
// decoder reads them, packed into data sub-blocks inside a GIF87a frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct GifCode {
  uint16_t value;
  uint8_t width;
};

// Gives each code the width the decoder reads it with: PixelBits + 1 after
// a clear code, one wider when the table reaches the next power of two, at
// most 12.
std::vector<GifCode> WithWidths(const std::vector<uint16_t>& codes, int pixel_bits);

// The codes of `pixels`: the clear code first, a clear code whenever the
// table holds 4096 entries, the end code last.
std::vector<uint16_t> EncodeLzw(const std::vector<uint8_t>& pixels, int pixel_bits);

// Codes packed least significant bit first into sub-blocks of up to 255
// bytes (length byte, data), without the 00h terminator.
std::vector<uint8_t> PackSubBlocks(const std::vector<GifCode>& codes);

struct GifFrame {
  std::array<uint8_t, 6> signature{'G', 'I', 'F', '8', '7', 'a'};
  int pixel_bits = 8;
  uint16_t width = 320, height = 200;
  // Empty: 3 x 2^pixel_bits bytes of a made-up table.
  std::vector<uint8_t> colour_table;
  std::vector<uint8_t> before_image;  // e.g. an extension block
  uint8_t image_flags = 0x07;         // bit 7: a local table of the global table's size follows
  uint8_t code_size = 8;
  std::vector<uint8_t> after_image{0x00, 0x3B};  // terminator, trailer
};

// Screen descriptor (flags 90h + pixel_bits - 1), colour table, image, data.
std::vector<uint8_t> WriteGif(const GifFrame& frame, const std::vector<uint8_t>& sub_blocks);

// A whole stream of `pixels`.
std::vector<uint8_t> EncodeGif(const GifFrame& frame, const std::vector<uint8_t>& pixels);
