// The part's music: eleven voice blocks played one after another through
// the loader's driver, whenever the status byte reads 0.
#include <cstdint>

#include "kit/voice_playback.h"
#include "kv_data_part_water.h"
#include "part-water/water.h"

namespace water {
namespace {

// Holds the sample data as far blocks and maps play list entries to them. BuildPlayList copies the
// blocks' far pointers into the shared PlayList, which PlayNext then walks. It has to run before
// the first PlayNext of the music. The ending's sample stays out of the table and is handed over
// through WaterEndingSample.
dos::FarBlock WaterBlock1("WaterBlock1", kWaterBlock1, kWaterBlock1Size);
dos::FarBlock WaterBlock2("WaterBlock2", kWaterBlock2, kWaterBlock2Size);
dos::FarBlock WaterBlock3("WaterBlock3", kWaterBlock3, kWaterBlock3Size);
dos::FarBlock WaterBlock4("WaterBlock4", kWaterBlock4, kWaterBlock4Size);
dos::FarBlock WaterBlock5("WaterBlock5", kWaterBlock5, kWaterBlock5Size);
dos::FarBlock WaterBlock6("WaterBlock6", kWaterBlock6, kWaterBlock6Size);
dos::FarBlock WaterBlock7("WaterBlock7", kWaterBlock7, kWaterBlock7Size);
dos::FarBlock WaterBlock8("WaterBlock8", kWaterBlock8, kWaterBlock8Size);
dos::FarBlock WaterBlock9("WaterBlock9", kWaterBlock9, kWaterBlock9Size);
dos::FarBlock WaterBlock10("WaterBlock10", kWaterBlock10, kWaterBlock10Size);
dos::FarBlock WaterEnding("WaterEndingSample", kWaterEndingSample, kWaterEndingSampleSize);

// Pairs a play list index with a block by reference, so a block can serve many entries without a
// copy of its data. The far pointer is taken only when BuildPlayList runs.
struct PlayListEntry {
  uint8_t entry;
  const dos::FarBlock& block;
};

// Entries 5..37; 1 is the ending's, 2..4 are never set.
const PlayListEntry MusicEntries[] = {
    {5, WaterBlock1},   {6, WaterBlock3},   {7, WaterBlock3},   {8, WaterBlock3},   {9, WaterBlock3},
    {10, WaterBlock2},  {11, WaterBlock8},  {12, WaterBlock6},  {13, WaterBlock8},  {14, WaterBlock6},
    {15, WaterBlock8},  {16, WaterBlock6},  {17, WaterBlock7},  {18, WaterBlock9},  {19, WaterBlock10},
    {20, WaterBlock9},  {21, WaterBlock5},  {22, WaterBlock9},  {23, WaterBlock4},  {24, WaterBlock9},
    {25, WaterBlock10}, {26, WaterBlock9},  {27, WaterBlock5},  {28, WaterBlock9},  {29, WaterBlock4},
    {30, WaterBlock9},  {31, WaterBlock8},  {32, WaterBlock6},  {33, WaterBlock8},  {34, WaterBlock6},
    {35, WaterBlock8},  {36, WaterBlock6},  {37, WaterBlock7},
};

}  // namespace

FarPtr WaterEndingSample() { return WaterEnding.ptr(); }

void BuildPlayList() {
  // The restart entry lies one past the first: after 37 comes 6, so entry 5 is heard once.
  SetPlayListBounds(LastPlayEntry, RestartPlayEntry);
  // The index is the stored entry number, not the position in the table: the first row fills
  // PlayList[5].
  for (const PlayListEntry& e : MusicEntries) PlayList[e.entry] = e.block.ptr();
}

}  // namespace water
