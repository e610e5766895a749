// The card's port map: 3C0h-3CFh and the colour CRTC pair 3D4h/3D5h. The
// sequencer (3C4h/3C5h) and the graphics controller (3CEh/3CFh) are plain
// register files here: what they mean is decided where they are used (the
// CPU window in vga_memory.cpp, the picture in vga_scanout.cpp). The
// attribute controller (3C0h/3C1h) and the other ports of the range are
// accepted and ignored. 3DAh is the input status's (vga_input_status.cpp).
#include "pc/vga/vga.h"

namespace pc {

namespace {

constexpr uint16_t kMiscOutputWrite = 0x3C2;
constexpr uint16_t kSeqIndex = 0x3C4;
constexpr uint16_t kSeqData = 0x3C5;
constexpr uint16_t kDacPelMask = 0x3C6;
constexpr uint16_t kDacReadIndex = 0x3C7;  // reads back the DAC state
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint16_t kMiscOutputRead = 0x3CC;
constexpr uint16_t kGcIndex = 0x3CE;
constexpr uint16_t kGcData = 0x3CF;
constexpr uint16_t kCrtcIndex = 0x3D4;
constexpr uint16_t kCrtcData = 0x3D5;

}  // namespace

void Vga::RegisterPorts(PortBus& bus) {
  auto in = [this](uint16_t port) { return PortIn(port); };
  auto out = [this](uint16_t port, uint8_t value) { PortOut(port, value); };
  bus.Register(0x3C0, kDacData - 1, in, out);
  bus.Register(kDacData, kDacData, in, out, true);  // a read moves the DAC's read index
  bus.Register(kDacData + 1, 0x3CF, in, out);
  bus.Register(kCrtcIndex, kCrtcData, in, out);
}

uint8_t Vga::PortIn(uint16_t port) {
  switch (port) {
    case kSeqIndex: return seq_index_;
    case kSeqData: return seq_[seq_index_ & 7];
    case kGcIndex: return gc_index_;
    case kGcData: return gc_[gc_index_ & 15];
    case kCrtcIndex: return crtc_index_;
    case kCrtcData: return crtc_[crtc_index_ & 31];
    case kDacPelMask: return dac_mask_;
    case kDacReadIndex: return dac_reading_ ? 3 : 0;
    case kDacWriteIndex: return uint8_t(dac_write_ / 3);
    case kDacData: return ReadDacData();
    case kMiscOutputRead: return misc_output_;
    default: return 0;  // attribute controller, input status 0, feature control
  }
}

void Vga::PortOut(uint16_t port, uint8_t value) {
  switch (port) {
    case kMiscOutputWrite: misc_output_ = value; break;
    case kSeqIndex: seq_index_ = value; break;
    case kSeqData: seq_[seq_index_ & 7] = value; break;
    case kGcIndex: gc_index_ = value; break;
    case kGcData: gc_[gc_index_ & 15] = value; break;
    case kCrtcIndex: crtc_index_ = value; break;
    case kCrtcData: WriteCrtc(crtc_index_, value); break;
    case kDacPelMask: dac_mask_ = value; break;
    case kDacReadIndex:
      dac_read_ = uint16_t(value * 3);
      dac_reading_ = true;
      break;
    case kDacWriteIndex:
      dac_write_ = uint16_t(value * 3);
      dac_reading_ = false;
      break;
    case kDacData: WriteDacData(value); break;
    default: break;  // attribute controller and the rest: accepted, ignored
  }
}

}  // namespace pc
