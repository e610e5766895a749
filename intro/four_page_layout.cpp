// The FourPageLayout: chain-4 off, 80-byte rows, four pages of 200 rows in
// the 64 KB of each plane, one of them chosen by the display start.
#include "intro/intro.h"
#include "kit/mailbox.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "kit/vga_registers.h"
#include "pc/rt/dos.h"

namespace intro {
namespace {

constexpr uint16_t RowBytes = 80;  // of each plane
constexpr uint16_t PictureRowBytes = 320;
constexpr uint16_t PictureRows = 200;
constexpr uint8_t MapMaskIndex = 0x02;
constexpr uint8_t ReadMapSelectIndex = 0x04;
constexpr uint32_t DacBytes = 768;
constexpr FarPtr VideoMemory{Mailbox::Segment, 0};

void SetMapMask(uint8_t mask) {
  dos::outportb(SequencerIndexPort, MapMaskIndex);
  dos::outportb(SequencerDataPort, mask);
}

void SetReadMap(uint8_t plane) {
  dos::outportb(GraphicsIndexPort, ReadMapSelectIndex);
  dos::outportb(GraphicsDataPort, plane);
}

// Row r of the picture, the bytes of plane p: pixels 4k + p.
void PlaneRow(uint16_t r, uint8_t p, uint8_t out[RowBytes]) {
  uint8_t row[PictureRowBytes];
  dos::ReadFar(PictureBuffer + uint16_t(r * PictureRowBytes), row, PictureRowBytes);
  for (uint16_t k = 0; k < RowBytes; ++k) out[k] = row[4 * k + p];
}

}  // namespace

void EnterFourPageLayout() {
  WriteSequencer(0x04, 0x06);          // chain-4 off, odd/even off, extended memory
  WriteGraphicsController(0x06, 0x05); // graphics, the 64 KB window at A000h
  WriteCrtc(0x14, 0x00);               // doubleword addressing off
  WriteCrtc(0x17, 0xE3);               // byte addressing
  WriteSequencer(MapMaskIndex, 0xFF);  // all four planes
  for (uint32_t offset = 0; offset < 0x10000; offset += 2) dos::pokew(VideoMemory + uint16_t(offset), 0);
}

void SetStartRow80(uint16_t row) { SetStartAddress(uint16_t(row * RowBytes)); }

void CopyPictureToPage(uint16_t page_offset, uint16_t first_row, BetweenPlanes between) {
  uint8_t bytes[RowBytes];
  for (uint8_t p = 0; p < 4; ++p) {
    if (p == 2 && between) between();
    SetMapMask(uint8_t(1 << p));
    for (uint16_t r = first_row; r < PictureRows; ++r) {
      PlaneRow(r, p, bytes);
      dos::WriteFar(VideoMemory + uint16_t(page_offset + r * RowBytes), bytes, RowBytes);
    }
  }
}

void CopyPictureBehind(uint16_t page_offset, uint16_t first_row) {
  uint8_t bytes[RowBytes];
  for (uint8_t p = 0; p < 4; ++p) {
    SetMapMask(uint8_t(1 << p));
    SetReadMap(p);
    for (uint16_t r = first_row; r < PictureRows; ++r) {
      PlaneRow(r, p, bytes);
      FarPtr row = VideoMemory + uint16_t(page_offset + r * RowBytes);
      for (uint16_t k = 0; k < RowBytes; ++k)
        if (dos::peekb(row + k) == 0) dos::pokeb(row + k, bytes[k]);
    }
  }
}

void LoadDacFromVideo() {
  uint8_t colours[DacBytes];
  WaitNextRetrace();
  dos::outportb(DacWriteIndexPort, 0);
  dos::ReadFar(VideoMemory, colours, DacBytes);
  for (uint8_t c : colours) dos::outportb(DacDataPort, c);
}

void RestoreMode13() {
  ClearVideoBelowRunMarker();
  SetMode13Registers();
  ClearLineCompare();
  SetStartRow80(0);
}

}  // namespace intro
