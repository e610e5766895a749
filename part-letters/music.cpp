// The part's music and its Space ending: a 44-entry play list over seven
// voice blocks, the scroll-out of the picture with the letters going on,
// and the fade of the next block, rewritten in place while it plays.
#include "kit/keyboard.h"
#include "kit/retrace.h"
#include "kit/startup_check.h"
#include "kit/voice_playback.h"
#include "kv_data_part_letters.h"
#include "part-letters/letters.h"
#include "pc/rt/dos.h"

namespace letters {

namespace {

dos::FarBlock MusicBlock1("MusicBlock1", kMusicBlock1, kMusicBlock1Size);
dos::FarBlock MusicBlock2("MusicBlock2", kMusicBlock2, kMusicBlock2Size);
dos::FarBlock MusicBlock3("MusicBlock3", kMusicBlock3, kMusicBlock3Size);
dos::FarBlock MusicBlock4("MusicBlock4", kMusicBlock4, kMusicBlock4Size);
dos::FarBlock MusicBlock5("MusicBlock5", kMusicBlock5, kMusicBlock5Size);
dos::FarBlock MusicBlock6("MusicBlock6", kMusicBlock6, kMusicBlock6Size);
dos::FarBlock MusicBlock7("MusicBlock7", kMusicBlock7, kMusicBlock7Size);

// Waits, without a retrace wait, for the playing block to end; Del
// released ends the part.
void WaitBlockEnd() {
  do {
    if (DelReleased()) QuitStep();
  } while (!VoiceIdle());
}

}  // namespace

dos::FarBlock* const MusicBlocks[MusicBlockCount] = {&MusicBlock1, &MusicBlock2, &MusicBlock3, &MusicBlock4,
                                                     &MusicBlock5, &MusicBlock6, &MusicBlock7};

const uint8_t PlayOrder[LastPlayEntry] = {
    1, 2, 1, 2, 1, 3, 4, 5, 4, 5, 4, 5, 4, 6, 7, 7, 7, 7, 7, 4, 5, 4,
    5, 4, 6, 7, 7, 4, 5, 4, 5, 4, 5, 4, 6, 7, 7, 7, 7, 7, 7, 7, 7, 3,
};

uint16_t PlayLength[LastPlayEntry + 1];

void BuildPlayList() {
  PlayIndex = 0;
  SetPlayListBounds(LastPlayEntry, RestartPlayEntry);
  for (int entry = 1; entry <= LastPlayEntry; ++entry) {
    const dos::FarBlock& block = *MusicBlocks[PlayOrder[entry - 1] - 1];
    PlayList[entry] = block.ptr();
    PlayLength[entry] = uint16_t(block.size());
  }
}

bool VoiceIdle() { return dos::peekb(VoiceStatusPtr) == 0; }

void ScrollOut() {
  PageOffset = PageOffset1;
  for (uint16_t k = 0; k < ScrollOutFrames; ++k) {
    WaitRetraceOn();
    SetStartRow86(uint16_t(Page1Row - k));
    EraseSlotBands();
    ScrollStep();
    DrawSlotLetters();
    if (DelReleased()) QuitStep();
    if (VoiceIdle()) PlayNext();
  }
}

// Byte j of the next entry's block is faded by the divisor
// j div (length div 20) + 1: the first twentieth keeps its values, the last
// bytes are divided by 20 or 21. The samples are unsigned with silence at
// 80h, so it is their distance from silence that is divided (dividing the
// bytes themselves would pull the output towards full negative and thump);
// the header and the terminator keep their values.
void FadeOutMusic() {
  WaitBlockEnd();
  PlayNext();
  uint16_t length = PlayLength[PlayIndex];
  uint16_t step = uint16_t(length / FadeDivisorSteps);
  FarPtr block = PlayList[PlayIndex];
  for (uint16_t j = SoundBlockHeaderBytes; j < length - 1; ++j) {
    FarPtr at = block + j;
    int divisor = j / step + 1;
    dos::pokeb(at, uint8_t(SilentSample + (dos::peekb(at) - SilentSample) / divisor));
  }
  WaitBlockEnd();
}

}  // namespace letters
