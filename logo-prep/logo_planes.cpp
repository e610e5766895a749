// The wide logo into the planes: each plane's picture decoded with only
// that plane enabled for writes, so its pixels fill consecutive bytes of
// that plane from video row 100 on.
#include "kit/gif_decoder.h"
#include "kit/exit_codes.h"
#include "kit/keyboard.h"
#include "kit/ports.h"
#include "kit/vga_registers.h"
#include "kv_data_logo_prep.h"
#include "logo-prep/logo_prep.h"
#include "pc/rt/dos.h"

extern const uint8_t GifSignature[6] = {'G', 'I', 'F', '8', '7', 'a'};

namespace logoprep {

namespace {
constexpr uint8_t MapMaskIndex = 0x02;
constexpr uint16_t VideoSegment = 0xA000;
}  // namespace

dos::FarBlock WideLogoPlane0("WideLogoPlane0", kWideLogoPlane0, kWideLogoPlane0Size);
dos::FarBlock WideLogoPlane1("WideLogoPlane1", kWideLogoPlane1, kWideLogoPlane1Size);
dos::FarBlock WideLogoPlane2("WideLogoPlane2", kWideLogoPlane2, kWideLogoPlane2Size);
dos::FarBlock WideLogoPlane3("WideLogoPlane3", kWideLogoPlane3, kWideLogoPlane3Size);
dos::FarBlock* const WideLogoPlanes[LogoPlanes] = {&WideLogoPlane0, &WideLogoPlane1, &WideLogoPlane2,
                                                   &WideLogoPlane3};

void DrawLogoPlanes() {
  SetStartAddress(LogoStartAddress);
  for (int p = 0; p < LogoPlanes; ++p) {
    dos::outportb(SequencerIndexPort, MapMaskIndex);
    dos::outportb(SequencerDataPort, uint8_t(1 << p));
    DecodeGif(WideLogoPlanes[p]->ptr(), pc::FarPtr{VideoSegment, LogoPlaneOffset});
    if (DelReleased()) dos::Halt(QuitExitCode);
  }
}

}  // namespace logoprep
