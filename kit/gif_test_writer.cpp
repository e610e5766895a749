/*
 * Builds GIF byte streams from pixels. EncodeGif runs the whole chain: EncodeLzw turns pixels into
 * codes, WithWidths replays the codes to find their bit widths, PackSubBlocks packs them into
 * bytes and WriteGif puts a frame around those. The stages share no state, so hand-made codes or
 * bytes can enter at a later one. EncodeLzw and WithWidths need the same pixel_bits, because it
 * fixes the clear and end codes.
 */
#include "kit/gif_test_writer.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>

std::vector<GifCode> WithWidths(const std::vector<uint16_t>& codes, int pixel_bits) {
  const uint16_t clear = uint16_t(1 << pixel_bits), end = uint16_t(clear + 1);
  uint16_t next = 0, limit = 0;
  uint8_t width = 0;
  bool first = true;
  auto reset = [&] {
    next = uint16_t(clear + 2);
    limit = uint16_t(2 * clear);
    width = uint8_t(pixel_bits + 1);
    first = true;
  };
  reset();
  std::vector<GifCode> out;
  for (uint16_t c : codes) {
    out.push_back({c, width});
    if (c == clear) {
      reset();
    } else if (c != end) {
      // The first code after a clear adds no table entry and is not counted. With 8 pixel bits,
      // next goes from 258 to 512 over 255 codes, so the 256th is the first of 10 bits.
      if (!first && ++next == limit && width < 12) {
        ++width;
        limit = uint16_t(2 * limit);
      }
      first = false;
    }
  }
  return out;
}

// Pixels must be below 1 << pixel_bits, or they collide with the clear and end codes. With 8 bits,
// the pixels 5 5 5 5 give 256, 5, 258, 5, 257.
std::vector<uint16_t> EncodeLzw(const std::vector<uint8_t>& pixels, int pixel_bits) {
  const uint16_t clear = uint16_t(1 << pixel_bits), end = uint16_t(clear + 1);
  std::map<std::pair<uint16_t, uint8_t>, uint16_t> table;
  uint16_t next = 0;      // the encoder's next entry
  uint16_t decoded = 0;   // the decoder's next entry, one code behind
  bool first = true;
  std::vector<uint16_t> out;
  auto emit = [&](uint16_t c) {
    out.push_back(c);
    if (c == clear) {
      table.clear();
      next = decoded = uint16_t(clear + 2);
      first = true;
    } else {
      if (!first) ++decoded;
      first = false;
    }
  };
  emit(clear);
  if (!pixels.empty()) {
    uint16_t string = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
      auto it = table.find({string, pixels[i]});
      if (it != table.end()) {
        string = it->second;
        continue;
      }
      emit(string);
      if (next < 4096) table[{string, pixels[i]}] = next++;
      string = pixels[i];
      // The clear waits for the decoder's count, which fills one code after the encoder's own. The
      // pending string is a single pixel here, so it stays valid once the table is emptied.
      if (decoded == 4096) emit(clear);
    }
    emit(string);
  }
  out.push_back(end);
  return out;
}

std::vector<uint8_t> PackSubBlocks(const std::vector<GifCode>& codes) {
  std::vector<uint8_t> data;
  uint32_t bits = 0;
  int count = 0;
  for (const GifCode& c : codes) {
    // Fewer than 8 bits are left over from the code before, so a 12-bit code fits easily. A value
    // wider than its width would spill into the next code.
    bits |= uint32_t(c.value) << count;
    count += c.width;
    while (count >= 8) {
      data.push_back(uint8_t(bits));
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) data.push_back(uint8_t(bits));
  std::vector<uint8_t> out;
  for (size_t at = 0; at < data.size(); at += 255) {
    size_t n = std::min<size_t>(255, data.size() - at);
    out.push_back(uint8_t(n));
    out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + n));
  }
  return out;
}

std::vector<uint8_t> WriteGif(const GifFrame& f, const std::vector<uint8_t>& sub_blocks) {
  std::vector<uint8_t> out(f.signature.begin(), f.signature.end());
  auto word = [&](uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  std::vector<uint8_t> table = f.colour_table;
  if (table.empty())
    for (int i = 0; i < (3 << f.pixel_bits); ++i) table.push_back(uint8_t(i * 5 / 3));
  word(f.width);
  word(f.height);
  out.push_back(uint8_t(0x90 | (f.pixel_bits - 1)));
  out.push_back(0);  // background
  out.push_back(0);  // aspect
  out.insert(out.end(), table.begin(), table.end());
  out.insert(out.end(), f.before_image.begin(), f.before_image.end());
  out.push_back(0x2C);
  word(0);
  word(0);
  word(f.width);
  word(f.height);
  out.push_back(f.image_flags);
  // The local table is the global one backwards, so the colours show which of the two a decoder
  // used.
  if (f.image_flags & 0x80) out.insert(out.end(), table.rbegin(), table.rend());
  out.push_back(f.code_size);
  out.insert(out.end(), sub_blocks.begin(), sub_blocks.end());
  out.insert(out.end(), f.after_image.begin(), f.after_image.end());
  return out;
}

std::vector<uint8_t> EncodeGif(const GifFrame& frame, const std::vector<uint8_t>& pixels) {
  return WriteGif(frame, PackSubBlocks(WithWidths(EncodeLzw(pixels, frame.pixel_bits),
                                                  frame.pixel_bits)));
}
