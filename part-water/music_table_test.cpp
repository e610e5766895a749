// The play list: which block each entry plays, and the order of play.
#include <gtest/gtest.h>

#include <vector>

#include "kit/startup_check.h"
#include "kit/test_program.h"
#include "kit/voice_playback.h"
#include "kv_data_part_water.h"
#include "part-water/water.h"
#include "pc/rt/dos.h"

namespace water {
namespace {

std::vector<pc::FarPtr> Started;

void RecordingDriver(pc::Regs& r) {
  if (r.bx == 6) Started.push_back(pc::FarPtr{r.es, r.di});
  r.ax = 0;
}

// Sample counts of the blocks an entry points at, read from the block's
// length field.
uint32_t SamplesAt(pc::FarPtr p) {
  uint8_t h[4];
  dos::ReadFar(p, h, 4);
  EXPECT_EQ(h[0], 1);  // VocSoundData
  return uint32_t(h[1] | h[2] << 8 | h[3] << 16) - 2;
}

TEST(MusicTable, PlaysEntryFiveOnceThenSixToThirtySevenOverAndOver) {
  const uint32_t B1 = 6880, B2 = 8116, B3 = 21596, B4 = 3981, B5 = 3998, B6 = 43854, B7 = 3797, B8 = 42854,
                 B9 = 17591, B10 = 4214;
  // Entries 5..37.
  const std::vector<uint32_t> entries = {B1, B3, B3, B3, B3, B2, B8, B6, B8, B6, B8, B6, B7, B9, B10, B9, B5,
                                         B9, B4, B9, B10, B9, B5, B9, B4, B9, B8, B6, B8, B6, B8, B6, B7};
  std::vector<uint32_t> want(entries);
  want.insert(want.end(), entries.begin() + 1, entries.end());  // the second pass: 6..37
  std::vector<uint32_t> played;
  uint32_t pass = 0;
  pc::Machine m(pc::MachineOptions{});
  Started.clear();
  RunProgram(m, [&] {
    VoiceDriverPtr = dos::RegisterHandler(&RecordingDriver);
    BuildPlayList();
    PlayIndex = PlayIndexBeforeMusic;
    for (size_t i = 0; i < want.size(); ++i) PlayNext();
    for (pc::FarPtr p : Started) played.push_back(SamplesAt(p));
    for (int k = 6; k <= 37; ++k) pass += SamplesAt(PlayList[k]);
  });
  EXPECT_EQ(played, want);
  EXPECT_EQ(pass, 769865u);
  EXPECT_EQ(Started[33], Started[1]);  // after 37 comes 6, the same block as entry 6
}

TEST(MusicTable, EndingSampleAtItsRate) {
  pc::Machine m(pc::MachineOptions{});
  uint8_t head[6] = {};
  RunProgram(m, [&] { dos::ReadFar(WaterEndingSample(), head, 6); });
  EXPECT_EQ(head[0], 1);
  EXPECT_EQ(uint32_t(head[1] | head[2] << 8 | head[3] << 16), 12696u);
  EXPECT_EQ(head[4], 145);
  EXPECT_EQ(head[5], 0);
}

}  // namespace
}  // namespace water
