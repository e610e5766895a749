// The part's music: 49 play list entries over nine voice blocks, the next
// entry started whenever the driver reports silence.
#include "kit/voice_playback.h"
#include "part-final/final_part.h"

namespace final_part {

const uint8_t PlayOrder[LastPlayEntry] = {
    2, 5, 2, 2, 1, 1, 5, 2, 5, 1, 1, 1, 5, 1, 1, 2, 2, 2, 7, 2, 5, 2, 9, 3, 8,
    3, 8, 6, 1, 7, 4, 1, 4, 1, 4, 4, 7, 1, 1, 4, 4, 1, 1, 9, 3, 8, 3, 8, 6};

void FillPlayList() {
  for (uint8_t entry = 1; entry <= LastPlayEntry; ++entry)
    PlayList[entry] = FinalBlock(PlayOrder[entry - 1]);
  PlayIndex = 0;
  SetPlayListBounds(LastPlayEntry, RestartPlayEntry);
}

}  // namespace final_part
