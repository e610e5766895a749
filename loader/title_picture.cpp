// The title picture between two parts: decoded into the visible screen while
// every colour is black, then faded in to the TitlePalette in 51 frames. The
// PaletteBuffer ends holding the colours on the screen, for the next part to
// fade out in place.
#include <algorithm>
#include <cstdint>

#include "kit/gif_decoder.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "kv_data_loader.h"
#include "loader/loader.h"
#include "pc/rt/dos.h"

// What this program's decoder expects at the start of a stream.
extern const uint8_t GifSignature[6] = {'G', 'I', 'F', '8', '7', 'a'};

namespace loader {
namespace {

constexpr uint32_t PaletteSize = 768;
constexpr uint16_t FadeSteps = 51;
constexpr uint8_t FadeLevelStep = 2;
constexpr FarPtr VideoMemory{0xA000, 0x0000};

uint16_t FadeStep;

void SendPalette(const uint8_t* colours) {
  for (uint32_t i = 0; i < PaletteSize; ++i) dos::outportb(DacDataPort, colours[i]);
}

}  // namespace

dos::FarBlock TitlePicture("TitlePicture", kTitlePicture, kTitlePictureSize);
dos::FarBlock PaletteBuffer("PaletteBuffer", PaletteSize);
uint8_t FadeLevel;

void ShowTitlePicture() {
  LoadDacFromVideo();
  FadeLevel = 0;
  DecodeGif(TitlePicture.ptr(), VideoMemory);
  dos::FillFar(PaletteBuffer.ptr(), 0, PaletteSize);
  FadeInTitlePalette();
}

void FadeInTitlePalette() {
  uint8_t colours[PaletteSize];
  for (FadeStep = 0; FadeStep < FadeSteps; ++FadeStep) {
    dos::outportb(DacWriteIndexPort, 0);
    WaitNextRetrace();
    dos::ReadFar(PaletteBuffer.ptr(), colours, PaletteSize);
    SendPalette(colours);
    for (uint32_t i = 0; i < PaletteSize; ++i) colours[i] = std::min(kTitlePalette[i], FadeLevel);
    dos::WriteFar(PaletteBuffer.ptr(), colours, PaletteSize);
    FadeLevel = uint8_t(FadeLevel + FadeLevelStep);
  }
}

void LoadDacFromVideo() {
  uint8_t colours[PaletteSize];
  dos::outportb(DacWriteIndexPort, 0);
  WaitNextRetrace();
  dos::ReadFar(VideoMemory, colours, PaletteSize);
  SendPalette(colours);
}

}  // namespace loader
