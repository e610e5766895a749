// The two-page layout: unchained 256 colours with 344-pixel rows (86 bytes a
// plane), page 0 at rows 0-199, black rows 200-399, page 1 at rows 400-599.
// The 24 hidden columns at the right let a letter slide past either edge
// without clipping; the black band lets the display start slide the
// picture in and out.
#include "kit/ports.h"
#include "kit/retrace.h"
#include "kit/vga_registers.h"
#include "kv_data_part_letters.h"
#include "part-letters/letters.h"
#include "pc/rt/dos.h"

namespace letters {

dos::FarBlock PicturePlanes("PicturePlanes", kPicturePlanes, kPicturePlanesSize);
dos::FarBlock PicturePalette("PicturePalette", kPicturePalette, kPicturePaletteSize);
dos::FarBlock LetterPalette("LetterPalette", kLetterPalette, kLetterPaletteSize);

namespace {

constexpr uint8_t MapMaskRegister = 0x02;
constexpr uint8_t MemoryModeRegister = 0x04;
constexpr uint8_t MiscellaneousRegister = 0x06;
constexpr uint8_t UnderlineRegister = 0x14;
constexpr uint8_t ModeControlRegister = 0x17;
constexpr uint8_t OffsetRegister = 0x13;

constexpr uint8_t UnchainedMemoryMode = 0x06;  // chain-4 and odd/even off
constexpr uint8_t GraphicsAtA000 = 0x05;
constexpr uint8_t ByteAddressing = 0x00;       // doubleword mode off
constexpr uint8_t ByteModeControl = 0xE3;
constexpr uint8_t RowOffset86 = 0x2B;          // 43 words: 86 bytes a row
constexpr int DacBytes = 768;
constexpr int BlackFramesBeforePicture = 3;
constexpr FarPtr VideoMemory{0xA000, 0x0000};

// A plane's 17,200 bytes start on a paragraph: 1,075 paragraphs apart.
constexpr uint16_t PlaneParagraphs = PlaneBytesPerPage / 16;
static_assert(PlaneBytesPerPage % 16 == 0);

void SendToDac(FarPtr colours, uint16_t bytes) {
  for (uint16_t i = 0; i < bytes; ++i) dos::outportb(DacDataPort, dos::peekb(colours + i));
}

}  // namespace

FarPtr PicturePlaneByte(uint8_t plane, uint16_t offset) {
  return FarPtr{uint16_t(PicturePlanes.segment() + plane * PlaneParagraphs), offset};
}

void SetStartRow86(uint16_t row) { SetStartAddress(uint16_t(row * RowBytes)); }

void EnterTwoPageLayout() {
  dos::outportb(DacWriteIndexPort, 0);
  WaitRetraceOn();
  for (int i = 0; i < DacBytes; ++i) dos::outportb(DacDataPort, 0);
  WriteSequencer(MemoryModeRegister, UnchainedMemoryMode);
  WriteGraphicsController(MiscellaneousRegister, GraphicsAtA000);
  WriteCrtc(UnderlineRegister, ByteAddressing);
  WriteCrtc(ModeControlRegister, ByteModeControl);
  WriteCrtc(OffsetRegister, RowOffset86);
  ClearVideoBelowRunMarker();  // map mask FFh, then 0 into 0000-FFFE of every plane
}

void LoadPicturePages() {
  dos::outportb(DacWriteIndexPort, 0);
  WaitRetraceOn();
  SendToDac(PicturePalette.ptr(), LoadedPictureEntries * 3);
  dos::outportb(DacWriteIndexPort, LetterColour0);
  WaitRetraceOn();
  SendToDac(LetterPalette.ptr(), LetterPaletteEntries * 3);
  SetStartRow86(BlackRow);
  for (int i = 0; i < BlackFramesBeforePicture; ++i) {
    WaitRetraceOn();
    WaitRetraceOff();
  }
  uint8_t plane_bytes[PlaneBytesPerPage];
  for (uint8_t p = 0; p < 4; ++p) {
    WriteSequencer(MapMaskRegister, uint8_t(1 << p));
    dos::ReadFar(PicturePlaneByte(p, 0), plane_bytes, PlaneBytesPerPage);
    dos::WriteFar(VideoMemory + PageOffset0, plane_bytes, PlaneBytesPerPage);
    dos::WriteFar(VideoMemory + PageOffset1, plane_bytes, PlaneBytesPerPage);
  }
}

void FlipPage() {
  if (PageOffset == PageOffset0) {
    PageOffset = PageOffset1;
    SetStartRow86(Page1Row);
  } else {
    PageOffset = PageOffset0;
    SetStartRow86(Page0Row);
  }
}

// The kit's return to the mode-13h registers without the line compare,
// which this layout never changes.
void LeaveTwoPageLayout() {
  ClearVideoBelowRunMarker();  // map mask FFh, then 0 into 0000-FFFE of every plane
  SetMode13Registers();
  SetStartRow86(0);
}

}  // namespace letters
