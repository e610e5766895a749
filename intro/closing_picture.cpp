// The closing picture: shown like a picture show, without a sample, and
// cycling until Space is held down (a release of Del ends the program).
#include "intro/intro.h"
#include "kit/keyboard.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "pc/rt/dos.h"

namespace intro {
namespace {

// One read of port 60h finds Space pressed, or a second one Del released.
bool SpaceOrDel() {
  if (dos::inportb(KeyboardDataPort) == SpacePressCode) return true;
  return dos::inportb(KeyboardDataPort) == DelReleaseCode;
}

}  // namespace

void ShowClosingPicture() {
  LayPictureAndBlank();
  FadeInPicture();
  for (;;) {
    WaitNextRetrace();
    QuitIfDelReleased();
    WaitNextRetrace();
    QuitIfDelReleased();
    WaitNextRetrace();
    StepCycleFromPalette();
    if (SpaceOrDel()) break;
  }
  QuitIfDelReleased();
  FadeOutPicture();
}

}  // namespace intro
