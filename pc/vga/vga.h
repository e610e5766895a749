// The VGA card: four 64 KB planes, sequencer, graphics controller, CRT
// controller and DAC, with the scan-out that turns them into a 320x200 RGB
// frame. Timing (the retrace bit of 3DAh, when a frame is taken, when the
// start address is latched) is the machine's: it calls LatchStartAddress at
// each vertical sync start and ScanOutRows as the beam passes each band of
// rows.
#pragma once

#include <array>
#include <cstdint>

#include "pc/core/port_bus.h"

namespace pc {

class Vga {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;

  Vga();

  // CPU access to the A000h window, offset 0000-FFFF. Chain-4 on: offset a
  // is byte a of plane a & 3. Chain-4 off: a write reaches byte a of every
  // plane the map mask enables, a read returns byte a of the plane named by
  // Read Map Select.
  uint8_t ReadWindow(uint16_t offset) const;
  void WriteWindow(uint16_t offset, uint8_t value);

  // Ports 3C0h-3CFh and 3D4h/3D5h (3DAh is VgaInputStatus's).
  void RegisterPorts(PortBus& bus);
  uint8_t PortIn(uint16_t port);
  void PortOut(uint16_t port, uint8_t value);

  // BIOS mode sets: the registers of mode 13h or mode 3, and all four
  // planes cleared.
  void SetMode13();
  void SetMode3();

  // At the vertical sync start: the CRTC start address takes effect.
  void LatchStartAddress();
  // Builds the displayed frame from the latched start address and the
  // current memory, registers and DAC: 400 scan lines of two per row,
  // restarting at address 0 after the line compare, 320x200 RGB out.
  void ScanOut(uint8_t* rgb) const { ScanOutRows(rgb, 0, kHeight); }
  // Output rows [first_row, end_row) of the frame only, into their place in
  // the 320x200 RGB buffer.
  void ScanOutRows(uint8_t* rgb, int first_row, int end_row) const;

  // State, for the machine's trace and for tests.
  uint16_t StartAddress() const;          // as the CRTC registers hold it now
  uint16_t LatchedStartAddress() const { return latched_start_; }
  uint16_t LineCompare() const;           // 10 bits from CRTC 18h, 07h bit 4, 09h bit 6
  const std::array<uint8_t, 768>& Dac() const { return dac_; }
  uint8_t Plane(int plane, uint16_t offset) const { return planes_[plane][offset]; }
  void SetPlane(int plane, uint16_t offset, uint8_t v) { planes_[plane][offset] = v; }
  uint8_t Sequencer(uint8_t index) const { return seq_[index & 7]; }
  uint8_t GraphicsController(uint8_t index) const { return gc_[index & 15]; }
  uint8_t Crtc(uint8_t index) const { return crtc_[index & 31]; }

 private:
  std::array<std::array<uint8_t, 65536>, 4> planes_{};
  std::array<uint8_t, 8> seq_{};
  std::array<uint8_t, 16> gc_{};
  std::array<uint8_t, 32> crtc_{};
  std::array<uint8_t, 768> dac_{};  // 6-bit values
  uint8_t seq_index_ = 0, gc_index_ = 0, crtc_index_ = 0;
  uint16_t dac_write_ = 0, dac_read_ = 0;  // entry * 3 + component
  uint8_t dac_mask_ = 0xFF;
  uint16_t latched_start_ = 0;
  bool dac_reading_ = false;    // state read back at 3C7h: 3 after a read index, 0 after a write index
  uint8_t misc_output_ = 0x67;  // written at 3C2h, read back at 3CCh

  // vga_crtc.cpp: a CRTC data write, honouring the write protection of
  // registers 00h-07h (11h bit 7; 07h bit 4 stays writable).
  void WriteCrtc(uint8_t index, uint8_t value);
  // vga_dac.cpp
  uint8_t ReadDacData();
  void WriteDacData(uint8_t value);
  // vga_modes.cpp: loads a BIOS register set and clears the planes.
  void LoadMode(const uint8_t* seq, const uint8_t* gc, const uint8_t* crtc, uint8_t misc);
};

}  // namespace pc
