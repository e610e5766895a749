// The WideLayout (unchained, 720-pixel rows, split screen at scan line 255)
// and the strip screen in it: the bottom rows of the title picture in the
// split area, faded in, the upper screen black.
#include <cstdint>

#include "kit/gif_decoder.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "kit/vga_registers.h"
#include "loader/loader.h"
#include "pc/rt/dos.h"

namespace loader {
namespace {

constexpr uint8_t MapMaskIndex = 0x02;
constexpr uint8_t ReadMapSelectIndex = 0x04;
constexpr uint16_t VideoSegment = 0xA000;

constexpr int PictureWidth = 320;
constexpr int StripFirstPictureRow = 126;
constexpr int StripRows = 74;
constexpr int StripRowBytes = 80;  // one plane's bytes of a picture row
constexpr int WideRowBytes = 180;
constexpr uint16_t ClearFrom = 40000;  // 9C40h
constexpr uint32_t ClearBytes = 25520;  // up to FFEFh, below the Mailbox's last 16 bytes

void SetMapMask(uint8_t planes) {
  dos::outportb(SequencerIndexPort, MapMaskIndex);
  dos::outportb(SequencerDataPort, planes);
}

// Picture rows 126 to 199 from the decoded picture in plane 0 into video
// rows 0 to 73 of each plane: pixel x of a row goes to byte x div 4 of
// plane x mod 4. Every byte written lies below every byte still to read.
void CopyTitleStrip() {
  uint8_t row[StripRowBytes];
  for (int p = 0; p < 4; ++p) {
    if (p > 0) SetMapMask(uint8_t(1 << p));
    for (int s = 0; s < StripRows; ++s) {
      uint16_t from = uint16_t(PictureWidth * (StripFirstPictureRow + s) + p);
      for (int k = 0; k < StripRowBytes; ++k)
        row[k] = dos::peekb(FarPtr{VideoSegment, uint16_t(from + 4 * k)});
      dos::WriteFar(FarPtr{VideoSegment, uint16_t(WideRowBytes * s)}, row, StripRowBytes);
    }
  }
}

}  // namespace

void EnterWideLayout() {
  WriteSequencer(0x04, 0x06);           // Memory Mode: chain-4 and odd/even off
  WriteGraphicsController(0x06, 0x05);  // Miscellaneous: graphics, 64 KB at A0000h
  WriteCrtc(0x14, 0x00);                // Underline Location: doubleword mode off
  WriteCrtc(0x17, 0xE3);                // Mode Control: byte addressing
  WriteCrtc(0x13, 0x5A);                // Offset: 180 bytes a row
  WriteSequencer(MapMaskIndex, 0xFF);
  dos::FillFar(FarPtr{VideoSegment, 0}, 0, 0x10000);  // all four planes, the Mailbox too
  WriteCrtc(0x18, 0xFF);  // Line Compare
  WriteCrtc(0x07, 0x0F);  // Overflow: line compare bit 8 clear
  WriteCrtc(0x09, 0x01);  // Maximum Scan Line: bit 9 clear, two lines a row
  WriteCrtc(0x0C, 0x8D);  // Start Address High (the low byte is still 0)
}

void ShowTitleStrip() {
  EnterWideLayout();
  LoadDacFromVideo();
  FadeLevel = 0;
  SetMapMask(0x01);
  dos::outportb(GraphicsIndexPort, ReadMapSelectIndex);
  dos::outportb(GraphicsDataPort, 0x00);
  DecodeGif(TitlePicture.ptr(), FarPtr{VideoSegment, 0});
  CopyTitleStrip();
  WriteSequencer(MapMaskIndex, 0xFF);
  dos::FillFar(FarPtr{VideoSegment, ClearFrom}, 0, ClearBytes);
  dos::FillFar(PaletteBuffer.ptr(), 0, 768);
  FadeInTitlePalette();
}

}  // namespace loader
