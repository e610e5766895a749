// GIF87a streams of one 256-colour picture, laid out the same way in every
// stream: screen flags 97h (a 256-entry global colour table), background 0,
// aspect byte 0, the colour table, one image at (0, 0) as large as the screen
// with image flags 07h and code-size byte 8, the LZW data in sub-blocks of up
// to 255 bytes ending in the byte that holds EndCode, the 00h terminator and
// the trailer 3Bh. No extension blocks.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace content {

using GifColourTable = std::array<uint8_t, 768>;  // 256 x red, green, blue (8-bit)

enum class GifSignature {
  Gif87a,     // "GIF87a"
  ZeroBytes,  // six 00h bytes
};

struct GifPicture {
  int width = 0;
  int height = 0;
  std::span<const uint8_t> pixels;  // width x height values, row by row
  GifColourTable colour_table{};
  GifSignature signature = GifSignature::Gif87a;
};

struct GifStream {
  std::vector<uint8_t> bytes;
  int table_fills = 0;  // times the LZW table filled and was cleared mid-stream
};

GifStream WriteGif(const GifPicture& picture);

}  // namespace content
