/*
 * Parses a GIF-style stream byte by byte and expands its LZW data into pixels, noting facts about
 * its structure on the way. Decode takes the header and colour table, then loops over block bytes;
 * a 2Ch byte hands the shared Reader to a new ImageDecoder, which goes on from the same position
 * and appends to the same DecodedGif. Problems go into the result's error text rather than being
 * thrown, and a non-empty error ends the decode.
 */
#include "tools/content/gif/reference_gif_decoder.h"

namespace content::testing {
namespace {

// first is the leading pixel of the entry's whole string, stored so that AddCode need not walk the
// prefix chain; suffix is the last pixel.
struct Entry {
  int first = 0;
  int suffix = 0;
  int prefix = -2;  // -1 root, -2 free
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> s) : s_(s) {}
  bool AtEnd() const { return at_ >= s_.size(); }
  // Past the end this returns 0 and stays put, so a caller that must tell a real zero from the end
  // asks AtEnd first.
  uint8_t Byte() { return at_ < s_.size() ? s_[at_++] : 0; }
  int Word() {
    // The low byte is read in its own statement because the two reads must happen in this order:
    // 40h 01h gives 0140h, 320.
    int lo = Byte();
    return lo | (Byte() << 8);
  }
  size_t Offset() const { return at_; }

 private:
  std::span<const uint8_t> s_;
  size_t at_ = 0;
};

class ImageDecoder {
 public:
  ImageDecoder(Reader& in, int pixel_bits, DecodedGif& out)
      : in_(in), out_(out), clear_(1 << pixel_bits), end_(clear_ + 1), root_width_(pixel_bits + 1) {}

  void Run() {
    ResetTable();
    int previous = -1;
    bool first_code = true;
    while (true) {
      int code = ReadCode(width_);
      if (code < 0) return;
      if (first_code) out_.began_with_clear = code == clear_;
      first_code = false;
      if (code == clear_) {
        // Straight after a reset previous is -1 and next_ is clear_ + 2, so the opening ClearCode,
        // or one right behind another, is not counted.
        if (previous != -1 || next_ != clear_ + 2) {
          (next_ == 4096 ? out_.clears_when_full : out_.clears_not_full)++;
        }
        ResetTable();
        previous = -1;
        continue;
      }
      if (code == end_) {
        out_.end_code_read = true;
        // block_left_ counts bytes not yet moved into the bit buffer, so unused bits of the
        // current byte do not matter.
        out_.end_in_last_byte = block_left_ == 0;
        return;
      }
      // A code equal to next_ is legal, since this step is about to define it; after a clear only
      // a root code will do.
      if (code > next_ || (previous == -1 && table_[code].prefix != -1)) {
        out_.error = "code " + std::to_string(code) + " with next free code " + std::to_string(next_);
        return;
      }
      if (table_[code].prefix == -2) {
        // The code names the entry being defined: the previous string plus its own first pixel.
        // Pixels 5 5 5 arrive as codes 5 and 258, and 258 becomes 5 5 here.
        if (!AddCode(previous, previous)) return;
      } else if (previous != -1) {
        if (!AddCode(code, previous)) return;
      }
      EmitString(code);
      previous = code;
    }
  }

 private:
  void ResetTable() {
    for (int i = 0; i < 4096; ++i) {
      table_[i] = i < clear_ ? Entry{i, i, -1} : Entry{0, 0, -2};
    }
    next_ = clear_ + 2;
    limit_ = 2 * clear_;
    width_ = root_width_;
  }

  // Adds bytes above the bits left over, crossing sub-block boundaries as needed. At most 11 + 8
  // bits are held, well inside 32. On failure it sets the error and returns -1.
  int ReadCode(int width) {
    while (bit_count_ < width) {
      if (in_.AtEnd()) {
        out_.error = "stream ended inside the LZW data";
        return -1;
      }
      if (block_left_ == 0) {
        block_left_ = in_.Byte();
        if (block_left_ == 0) {
          out_.error = "00h length byte before EndCode";
          return -1;
        }
      }
      --block_left_;
      bit_buffer_ |= static_cast<uint32_t>(in_.Byte()) << bit_count_;
      bit_count_ += 8;
    }
    int code = static_cast<int>(bit_buffer_ & ((1u << width) - 1));
    bit_buffer_ >>= width;
    bit_count_ -= width;
    return code;
  }

  bool AddCode(int s, int p) {
    if (next_ >= 4096) {
      out_.error = "a 4097th table entry";
      return false;
    }
    table_[next_] = Entry{table_[p].first, table_[s].first, p};
    ++next_;
    // With 256 roots, defining entry 511 makes next_ 512, so the next code has 10 bits. At 4096
    // the width stays 12.
    if (next_ == limit_ && width_ < 12) {
      ++width_;
      limit_ *= 2;
    }
    return true;
  }

  void EmitString(int code) {
    stack_.clear();
    // The chain runs from the last pixel back to the root, so the pixels are stacked and then
    // copied in reverse.
    for (int c = code;; c = table_[c].prefix) {
      stack_.push_back(static_cast<uint8_t>(table_[c].suffix));
      if (table_[c].prefix == -1) break;
    }
    out_.pixels.insert(out_.pixels.end(), stack_.rbegin(), stack_.rend());
  }

  Reader& in_;
  DecodedGif& out_;
  const int clear_;
  const int end_;
  const int root_width_;
  std::array<Entry, 4096> table_;
  std::vector<uint8_t> stack_;
  int next_ = 0;
  int limit_ = 0;
  int width_ = 0;
  uint32_t bit_buffer_ = 0;
  int bit_count_ = 0;
  int block_left_ = 0;
};

}  // namespace

DecodedGif ReferenceGifDecoder::Decode(std::span<const uint8_t> stream) {
  DecodedGif out;
  Reader in(stream);
  std::array<uint8_t, 6> signature;
  for (uint8_t& b : signature) b = in.Byte();
  out.signature_matched = signature == signature_;
  if (out.signature_matched) {
    in.Word();
    in.Word();
    int flags = in.Byte();
    pixel_bits_ = (flags & 7) + 1;
    table_present_ = true;
    in.Byte();
    in.Byte();
  }
  // After a mismatch the seven descriptor bytes have not been read, so the skip starts on them and
  // leaves the table's last seven bytes to the block loop.
  if (table_present_) {
    for (int i = 0; i < 3 * (1 << pixel_bits_); ++i) in.Byte();
  }
  while (true) {
    if (in.AtEnd()) {
      out.error = "no trailer";
      return out;
    }
    uint8_t b = in.Byte();
    if (b == 0x3B) {
      out.trailer_offset = in.Offset() - 1;
      return out;
    }
    if (b != 0x2C) {
      out.skipped.push_back(b);
      continue;
    }
    ++out.images;
    for (int i = 0; i < 4; ++i) in.Word();
    int image_flags = in.Byte();
    if ((image_flags & 0x80) && table_present_) {
      for (int i = 0; i < 3 * (1 << pixel_bits_); ++i) in.Byte();
    }
    in.Byte();  // code size, not used
    // Run returns right after EndCode, so the 00h that closes the sub-blocks is met by this loop
    // and lands in skipped.
    ImageDecoder(in, pixel_bits_, out).Run();
    if (!out.error.empty()) return out;
  }
}

}  // namespace content::testing
