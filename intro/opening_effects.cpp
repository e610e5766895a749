// The second half of the opening, all of it by display start and DAC: the
// lightning lit, the wordmark flashed grey, the lightning flickering
// between its two forms in PageTable's order while the wordmark fades from
// white, then the hand and the wordmark alone, the hand faded out, the
// second sample, and the wordmark faded out.
#include <algorithm>

#include "intro/intro.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "pc/rt/dos.h"

namespace intro {
namespace {

constexpr uint8_t WordmarkFirst = 1;
constexpr uint8_t FlashLast = 45;   // the flash leaves entries 46 and 47 black
constexpr uint8_t WordmarkLast = 47;
constexpr uint8_t BoltFirst = 48;
constexpr uint8_t HandFirst = 69;
constexpr uint8_t OpeningLast = 105;
constexpr int FlashFrames = 16;
constexpr uint8_t FlashLevelStep = 4;
constexpr int FlickerPasses = 2;
constexpr uint8_t FullLevel = 64;  // shown as 0 when it reaches the DAC
constexpr uint8_t DacLevelMax = 63;
constexpr int HandHoldFrames = 301;
constexpr int WordmarkHoldFrames = 501;
constexpr int FadeOutFrames = 64;

uint8_t Palette[3 * (OpeningLast + 1)];

// DAC write index `first`, then three bytes per entry up to `last`, each
// from `value`(palette component).
template <typename Value>
void LoadDac(uint8_t first, uint8_t last, Value value) {
  dos::outportb(DacWriteIndexPort, first);
  for (int i = 3 * first; i < 3 * (last + 1); ++i) dos::outportb(DacDataPort, value(Palette[i]));
}

}  // namespace

void PlayOpeningEffects() {
  dos::ReadFar(OpeningPalette.ptr(), Palette, sizeof Palette);

  VoiceToPlay = OpeningSample1.ptr();
  StartVoice();
  WaitNextRetrace();
  LoadDac(BoltFirst, OpeningLast, [](uint8_t c) { return c; });

  // The flash: the wordmark as a grey silhouette, 4 to 60, then 64 (black).
  FadeLevel = 0;
  for (int i = 0; i < FlashFrames; ++i) {
    QuitIfDelReleased();
    SetStartRow80(PageTable[i]);
    FadeLevel = uint8_t(FadeLevel + FlashLevelStep);
    WaitNextRetrace();
    LoadDac(WordmarkFirst, FlashLast, [](uint8_t) { return FadeLevel; });
  }

  // The fade from white, while the lightning flickers.
  FadeLevel = FullLevel;
  for (int pass = 0; pass < FlickerPasses; ++pass) {
    for (int i = 0; i < PageTableEntries; ++i) {
      QuitIfDelReleased();
      SetStartRow80(PageTable[i]);
      if (i % 2 == 1) --FadeLevel;
      uint8_t m = FadeLevel > DacLevelMax ? 0 : FadeLevel;
      WaitNextRetrace();
      LoadDac(WordmarkFirst, WordmarkLast, [m](uint8_t c) { return std::max(c, m); });
    }
  }

  // The hand and the wordmark without lightning.
  FadeLevel = FullLevel;
  SetStartRow80(Page3Row);
  for (int f = 0; f < HandHoldFrames; ++f) {
    WaitNextRetrace();
    QuitIfDelReleased();
  }
  for (int f = 0; f < FadeOutFrames; ++f) {
    --FadeLevel;
    QuitIfDelReleased();
    WaitNextRetrace();
    LoadDac(HandFirst, OpeningLast, [](uint8_t c) { return std::min(c, FadeLevel); });
  }

  FadeLevel = FullLevel;
  VoiceToPlay = OpeningSample2.ptr();
  StartVoice();
  for (int f = 0; f < WordmarkHoldFrames; ++f) {
    WaitNextRetrace();
    QuitIfDelReleased();
  }
  for (int f = 0; f < FadeOutFrames; ++f) {
    QuitIfDelReleased();
    --FadeLevel;
    WaitNextRetrace();
    LoadDac(WordmarkFirst, WordmarkLast, [](uint8_t c) { return std::min(c, FadeLevel); });
  }
}

}  // namespace intro
