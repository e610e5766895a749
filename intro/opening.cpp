// The opening: four pictures laid into pages 0, 2 and 3 unseen, the hand
// lit and slid down into view, then the flash, flicker and fades.
#include "intro/intro.h"
#include "kit/gif_decoder.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "pc/rt/dos.h"

namespace intro {
namespace {

constexpr uint8_t HandFirstColour = 69;
constexpr uint16_t HandColourBytes = 111;  // entries 69..105
constexpr uint16_t SlideInFirstRow = 110;
constexpr uint16_t WordmarkFirstRow = 100;

void LightHand() {
  uint8_t colours[HandColourBytes];
  dos::ReadFar(OpeningPalette.at(3 * HandFirstColour), colours, HandColourBytes);
  WaitNextRetrace();
  dos::outportb(DacWriteIndexPort, HandFirstColour);
  for (uint8_t c : colours) dos::outportb(DacDataPort, c);
}

}  // namespace

void PlayOpening() {
  SetStartRow80(Page1Row);
  DecodeGif(HandPicture.ptr(), PictureBuffer);
  QuitIfDelReleased();
  LoadDacFromVideo();
  CopyPictureToPage(Page0, 0);
  QuitIfDelReleased();
  CopyPictureToPage(Page2, 0);
  QuitIfDelReleased();
  CopyPictureToPage(Page3, 0);
  QuitIfDelReleased();
  LightHand();

  // The slide-in: one video row a frame, from start row 110 down to 0.
  for (int row = SlideInFirstRow; row >= 0; --row) {
    WaitNextRetrace();
    SetStartRow80(uint16_t(row));
    QuitIfDelReleased();
  }

  DecodeGif(BoltPicture1.ptr(), PictureBuffer);
  QuitIfDelReleased();
  CopyPictureBehind(Page0, 0);
  QuitIfDelReleased();

  DecodeGif(BoltPicture2.ptr(), PictureBuffer);
  QuitIfDelReleased();
  CopyPictureBehind(Page2, 0);
  QuitIfDelReleased();

  DecodeGif(WordmarkPicture.ptr(), PictureBuffer);
  QuitIfDelReleased();
  CopyPictureBehind(Page0, WordmarkFirstRow);
  QuitIfDelReleased();
  CopyPictureBehind(Page2, WordmarkFirstRow);
  QuitIfDelReleased();
  CopyPictureToPage(Page3, WordmarkFirstRow);

  PlayOpeningEffects();
}

}  // namespace intro
