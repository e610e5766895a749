/*
 * Serialises one picture front to back into a byte vector: header, colour table, image descriptor,
 * then the compressed pixels. The size is checked before anything is written, because the 16-bit
 * fields would silently drop higher bits. EncodeLzw delivers the whole code stream at once, and
 * its fill count is passed on to the caller.
 */
#include "tools/content/gif/gif_writer.h"

#include <algorithm>
#include <stdexcept>

#include "tools/content/gif/lzw_encoder.h"

namespace content {
namespace {

// Low byte first: 320 is stored as 40h 01h.
void PutWord(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

GifStream WriteGif(const GifPicture& picture) {
  if (picture.width <= 0 || picture.height <= 0 || picture.width > 0xFFFF ||
      picture.height > 0xFFFF ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
    throw std::invalid_argument("WriteGif: pixel count does not match the picture size");
  }
  GifStream stream;
  std::vector<uint8_t>& out = stream.bytes;

  static constexpr uint8_t kSignature[6] = {'G', 'I', 'F', '8', '7', 'a'};
  // Zeros replace the letters one for one, so all later offsets stay the same.
  for (uint8_t b : kSignature) out.push_back(picture.signature == GifSignature::Gif87a ? b : 0);
  PutWord(out, picture.width);
  PutWord(out, picture.height);
  out.push_back(0x97);  // global table of 2^8 entries, colour resolution 2
  out.push_back(0);     // background colour
  out.push_back(0);     // aspect
  out.insert(out.end(), picture.colour_table.begin(), picture.colour_table.end());

  out.push_back(0x2C);
  PutWord(out, 0);
  PutWord(out, 0);
  PutWord(out, picture.width);
  PutWord(out, picture.height);
  out.push_back(0x07);  // no local table, not interlaced
  out.push_back(8);     // code size

  LzwStream lzw = EncodeLzw(picture.pixels);
  stream.table_fills = lzw.table_fills;
  for (size_t at = 0; at < lzw.bytes.size(); at += 255) {
    // A sub-block's length must fit its single count byte: 600 bytes are split into 255, 255 and
    // 90.
    size_t n = std::min<size_t>(255, lzw.bytes.size() - at);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), lzw.bytes.begin() + at, lzw.bytes.begin() + at + n);
  }
  out.push_back(0x00);
  out.push_back(0x3B);
  return stream;
}

}  // namespace content
