/*
 * Sets VGA registers through their index and data ports, alone or in the sequence that hands the
 * screen back.
 */
#include "kit/vga_registers.h"

#include "kit/mailbox.h"
#include "kit/ports.h"
#include "pc/rt/dos.h"

namespace {

void WriteIndexed(uint16_t port, uint8_t index, uint8_t value) {
  // Value 0x40 for index 0x14 goes out as 0x4014.
  dos::outport(port, uint16_t(value << 8 | index));
}

}  // namespace

void WriteSequencer(uint8_t index, uint8_t value) { WriteIndexed(SequencerIndexPort, index, value); }

void WriteGraphicsController(uint8_t index, uint8_t value) {
  WriteIndexed(GraphicsIndexPort, index, value);
}

void WriteCrtc(uint8_t index, uint8_t value) { WriteIndexed(CrtcIndexPort, index, value); }

void SetStartAddress(uint16_t address) {
  dos::outportb(CrtcIndexPort, 0x0C);
  dos::outportb(CrtcDataPort, uint8_t(address >> 8));
  dos::outportb(CrtcIndexPort, 0x0D);
  dos::outportb(CrtcDataPort, uint8_t(address));
}

void ClearVideoBelowRunMarker() {
  WriteSequencer(0x02, 0xFF);
  // RunMarker doubles as the byte count, so the fill stops below the marker.
  dos::FillFar(pc::FarPtr{Mailbox::Segment, 0}, 0, Mailbox::RunMarker);
}

void SetMode13Registers() {
  WriteSequencer(0x04, 0x0E);
  WriteGraphicsController(0x06, 0x05);
  WriteCrtc(0x14, 0x40);
  WriteCrtc(0x17, 0xA3);
  WriteCrtc(0x13, 0x28);
}

void ClearLineCompare() { WriteCrtc(0x18, 0x00); }

void RestoreMode13() {
  // Cleared first, in the part's own layout: unchained, one byte written clears all four planes at
  // that offset.
  ClearVideoBelowRunMarker();
  SetMode13Registers();
  ClearLineCompare();
  SetStartAddress(0);
}
