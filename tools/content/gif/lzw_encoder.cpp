#include "tools/content/gif/lzw_encoder.h"

#include <algorithm>

namespace content {
namespace {

constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kFirstFree = 258;
constexpr int kTableSize = 4096;

class BitPacker {
 public:
  void Put(int code, int width) {
    buffer_ |= static_cast<uint32_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<uint8_t>(buffer_));
      buffer_ >>= 8;
      count_ -= 8;
    }
  }
  std::vector<uint8_t> Finish() {
    if (count_ > 0) bytes_.push_back(static_cast<uint8_t>(buffer_));
    count_ = 0;
    buffer_ = 0;
    return std::move(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t buffer_ = 0;
  int count_ = 0;
};

// The decoder's side of the table: how many entries it holds and so how wide
// it reads the next code.
class DecoderTable {
 public:
  void Reset() {
    next_ = kFirstFree;
    first_ = true;
  }
  int Width() const { return next_ >= 2048 ? 12 : next_ >= 1024 ? 11 : next_ >= 512 ? 10 : 9; }
  // The decoder has read a pixel code: it defines an entry unless the code
  // is the first one after a clear.
  void Read() {
    if (!first_) ++next_;
    first_ = false;
  }
  bool Full() const { return next_ == kTableSize; }

 private:
  int next_ = kFirstFree;
  bool first_ = true;
};

// The encoder's string table: child code of (prefix code, pixel), 0 = none.
class StringTable {
 public:
  StringTable() : child_(kTableSize * 256, 0) {}
  void Reset() {
    std::fill(child_.begin(), child_.end(), 0);
    next_ = kFirstFree;
  }
  int Find(int prefix, uint8_t pixel) const { return child_[prefix * 256 + pixel]; }
  void Add(int prefix, uint8_t pixel) {
    if (next_ < kTableSize) child_[prefix * 256 + pixel] = static_cast<uint16_t>(next_++);
  }

 private:
  std::vector<uint16_t> child_;
  int next_ = kFirstFree;
};

}  // namespace

LzwStream EncodeLzw(std::span<const uint8_t> pixels) {
  LzwStream out;
  BitPacker packer;
  DecoderTable decoder;
  StringTable table;

  packer.Put(kClearCode, decoder.Width());
  decoder.Reset();
  if (!pixels.empty()) {
    int prefix = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
      uint8_t pixel = pixels[i];
      int child = table.Find(prefix, pixel);
      if (child != 0) {
        prefix = child;
        continue;
      }
      packer.Put(prefix, decoder.Width());
      decoder.Read();
      table.Add(prefix, pixel);
      if (decoder.Full()) {
        packer.Put(kClearCode, decoder.Width());
        decoder.Reset();
        table.Reset();
        ++out.table_fills;
      }
      prefix = pixel;
    }
    packer.Put(prefix, decoder.Width());
    decoder.Read();
    if (decoder.Full()) {
      packer.Put(kClearCode, decoder.Width());
      decoder.Reset();
      ++out.table_fills;
    }
  }
  packer.Put(kEndCode, decoder.Width());
  out.bytes = packer.Finish();
  return out;
}

}  // namespace content
