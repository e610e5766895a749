// The decoder's state lives in static data: the code table and the string
// stack are fixed, nothing is allocated. The screen settings (PixelBits,
// TablePresent) last for the whole run of the program.
#include "kit/gif_decoder.h"

#include <cstring>

#include "pc/rt/dos.h"

namespace {

constexpr uint16_t kTableSize = 4096;
constexpr int16_t kRootPrefix = -1;
constexpr int16_t kFreePrefix = -2;
constexpr int16_t kNoCode = -1;
constexpr uint8_t kMaxCodeWidth = 12;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kLocalTableFlag = 0x80;
constexpr uint32_t kSegmentBytes = 0x10000;

struct CodeEntry {
  uint16_t first;   // first pixel value of the entry's string
  uint16_t suffix;  // its last pixel value
  int16_t prefix;   // the entry before the suffix; kRootPrefix, kFreePrefix
};

constexpr uint16_t CodeMask[kMaxCodeWidth] = {0x0001, 0x0003, 0x0007, 0x000F, 0x001F, 0x003F,
                                              0x007F, 0x00FF, 0x01FF, 0x03FF, 0x07FF, 0x0FFF};

// For one call.
pc::FarPtr Source;
pc::FarPtr Dest;
uint16_t SourceIndex;
uint16_t DestIndex;
uint32_t BitBuffer;
uint8_t BitCount;
uint16_t BlockLeft;
bool StreamDone;
// Bytes of the source segment not read yet: a stream without an end stops
// once it has gone round its segment.
uint32_t SourceLeft;

// For the whole run.
uint16_t PixelBits = 8;
bool TablePresent = false;

// For one image, reset at every clear code.
CodeEntry CodeTable[kTableSize];
uint16_t ClearCode;
uint16_t EndCode;
uint16_t NextCode;
uint16_t CodeLimit;
uint8_t CodeWidth;
int16_t PreviousCode;

uint16_t StringStack[kTableSize + 1];

void ResetDecoder(pc::FarPtr source, pc::FarPtr dest) {
  Source = source;
  Dest = dest;
  SourceIndex = 0;
  DestIndex = 0;
  BitBuffer = 0;
  BitCount = 0;
  BlockLeft = 0;
  StreamDone = false;
  SourceLeft = kSegmentBytes;
}

// The next stream byte; 0 and StreamDone once the segment is used up.
uint8_t ReadByte() {
  if (SourceLeft == 0) {
    StreamDone = true;
    return 0;
  }
  --SourceLeft;
  return dos::peekb(Source + SourceIndex++);
}

void SkipBytes(uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) ReadByte();
}

void ReadScreenHeader() {
  uint8_t signature[6];
  for (uint8_t& b : signature) b = ReadByte();
  if (std::memcmp(signature, GifSignature, sizeof signature) != 0) return;
  SkipBytes(4);  // screen width and height
  uint8_t flags = ReadByte();
  PixelBits = uint16_t((flags & 7) + 1);
  TablePresent = true;
  SkipBytes(2);  // background colour, aspect byte
}

void SkipColourTable() { SkipBytes(3u << PixelBits); }

void ReadImageHeader() {
  SkipBytes(8);  // left, top, width, height
  uint8_t flags = ReadByte();
  if ((flags & kLocalTableFlag) && TablePresent) SkipColourTable();
  ReadByte();  // the code size: the root size comes from PixelBits
}

void ResetCodeTable() {
  for (uint16_t i = 0; i < ClearCode; ++i) CodeTable[i] = CodeEntry{i, i, kRootPrefix};
  for (uint16_t i = ClearCode; i < kTableSize; ++i) CodeTable[i].prefix = kFreePrefix;
  NextCode = uint16_t(ClearCode + 2);
  CodeLimit = uint16_t(2 * ClearCode);
  CodeWidth = uint8_t(PixelBits + 1);
}

// The next code, or kNoCode when the data sub-blocks end first.
int16_t ReadCode() {
  while (BitCount < CodeWidth) {
    if (BlockLeft == 0) {
      BlockLeft = ReadByte();
      if (BlockLeft == 0 || StreamDone) return kNoCode;
    }
    --BlockLeft;
    uint8_t b = ReadByte();
    if (StreamDone) return kNoCode;
    BitBuffer += uint32_t(b) << BitCount;
    BitCount = uint8_t(BitCount + 8);
  }
  uint16_t code = uint16_t(BitBuffer & CodeMask[CodeWidth - 1]);
  BitBuffer >>= CodeWidth;
  BitCount = uint8_t(BitCount - CodeWidth);
  return int16_t(code);
}

// Defines entry NextCode as p's string followed by the first value of s's
// string; false when the table is full.
bool AddCode(int16_t s, int16_t p) {
  if (NextCode == kTableSize) return false;
  CodeTable[NextCode] = CodeEntry{CodeTable[p].first, CodeTable[s].first, p};
  ++NextCode;
  if (NextCode == CodeLimit && CodeWidth < kMaxCodeWidth) {
    ++CodeWidth;
    CodeLimit = uint16_t(2 * CodeLimit);
  }
  return true;
}

// Writes the string of `code`: collected backwards along the prefixes,
// then popped to the destination.
void EmitString(int16_t code) {
  uint16_t top = 0;
  int16_t entry = code;
  for (;;) {
    StringStack[top++] = CodeTable[entry].suffix;
    if (CodeTable[entry].prefix == kRootPrefix) break;
    entry = CodeTable[entry].prefix;
  }
  while (top > 0) dos::pokeb(Dest + DestIndex++, uint8_t(StringStack[--top]));
}

// Ends at the end code, or where the data cannot be followed: the data
// breaks off, a code lies beyond the next free entry, a new entry would
// have nothing to build on or no room in the table.
void DecodeImage() {
  ClearCode = uint16_t(1u << PixelBits);
  EndCode = uint16_t(ClearCode + 1);
  ResetCodeTable();
  PreviousCode = kNoCode;
  for (;;) {
    int16_t code = ReadCode();
    if (code == kNoCode || code == int16_t(EndCode)) return;
    if (code == int16_t(ClearCode)) {
      ResetCodeTable();
      PreviousCode = kNoCode;
      continue;
    }
    if (code > int16_t(NextCode)) return;
    if (CodeTable[code].prefix == kFreePrefix) {
      if (PreviousCode == kNoCode || !AddCode(PreviousCode, PreviousCode)) return;
    } else if (PreviousCode != kNoCode) {
      if (!AddCode(code, PreviousCode)) return;
    }
    EmitString(code);
    PreviousCode = code;
  }
}

}  // namespace

void DecodeGif(pc::FarPtr source, pc::FarPtr dest) {
  ResetDecoder(source, dest);
  ReadScreenHeader();
  if (TablePresent) SkipColourTable();
  // One image a stream: the stream ends after it, at the trailer, or when
  // the source segment is used up.
  while (!StreamDone) {
    uint8_t b = ReadByte();
    if (StreamDone) break;
    if (b == kImageSeparator) {
      ReadImageHeader();
      if (!StreamDone) DecodeImage();
      StreamDone = true;
    } else if (b == kTrailer) {
      StreamDone = true;
    }
  }
}
