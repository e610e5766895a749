// The play list and the music fade, against a driver that ends every block
// at once: which entry each call plays, and the fade's divisors over the
// block it rewrites (each sample's distance from silence, 80h, divided).
#include <gtest/gtest.h>

#include <vector>

#include "kit/startup_check.h"
#include "kit/test_program.h"
#include "kit/voice_call.h"
#include "kit/voice_playback.h"
#include "part-letters/letters.h"
#include "pc/core/machine.h"
#include "pc/rt/dos.h"

namespace letters {
namespace {

dos::FarBlock TestStatus("TestStatus", 2);
std::vector<pc::Regs> Calls;

// Every block ends as soon as it starts: the status word stays 0.
void EndingDriver(pc::Regs& r) {
  Calls.push_back(r);
  r.ax = 0;
}

void WithEndingDriver(const std::function<void()>& body) {
  pc::Machine m(pc::MachineOptions{});
  Calls.clear();
  RunProgram(m, [&] {
    VoiceDriverPtr = dos::RegisterHandler(&EndingDriver);
    VoiceStatusPtr = TestStatus.ptr();
    dos::pokew(TestStatus.ptr(), 0);
    BuildPlayList();
    body();
  });
}

TEST(BuildPlayList, EntriesPointAtTheirBlocksWithTheBlocksSizes) {
  const uint16_t sizes[MusicBlockCount] = {9736, 7408, 7839, 3140, 14827, 6600, 36264};
  WithEndingDriver([&] {
    EXPECT_EQ(PlayIndex, 0);
    for (int e = 1; e <= LastPlayEntry; ++e) {
      int block = PlayOrder[e - 1];
      EXPECT_EQ(PlayList[e], MusicBlocks[block - 1]->ptr()) << e;
      EXPECT_EQ(PlayLength[e], sizes[block - 1]) << e;
      EXPECT_GE(PlayLength[e], 120) << e;
    }
    // One pass over the entries and the wrap back to entry 1.
    for (int i = 0; i < LastPlayEntry + 2; ++i) PlayNext();
  });
  ASSERT_EQ(Calls.size(), LastPlayEntry + 2u);
  for (size_t i = 0; i < Calls.size(); ++i) {
    int entry = int(i % LastPlayEntry) + 1;
    EXPECT_EQ(Calls[i].bx, VoiceFnOutput);
    EXPECT_EQ((pc::FarPtr{Calls[i].es, Calls[i].di}), MusicBlocks[PlayOrder[entry - 1] - 1]->ptr()) << i;
  }
}

TEST(FadeOutMusic, DividesTheNextEntrysBytesInPlace) {
  struct Case {
    uint8_t playing;  // PlayIndex when the fade starts
    int faded_entry;
    uint16_t step;
    int last_divisor;
  } cases[] = {
      {44, 1, 486, 21},    // the wrap: MusicBlock1
      {6, 7, 157, 20},     // MusicBlock4
      {13, 14, 330, 20},   // MusicBlock6
      {14, 15, 1813, 21},  // MusicBlock7
      {43, 44, 391, 21},   // MusicBlock3
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> before, after;
    WithEndingDriver([&] {
      const dos::FarBlock& block = *MusicBlocks[PlayOrder[c.faded_entry - 1] - 1];
      before.resize(block.size());
      dos::ReadFar(block.ptr(), before.data(), block.size());
      PlayIndex = c.playing;
      FadeOutMusic();
      EXPECT_EQ(PlayIndex, c.faded_entry);
      after.resize(block.size());
      dos::ReadFar(block.ptr(), after.data(), block.size());
    });
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(PlayLength[c.faded_entry] / 20, c.step);
    for (size_t j = 0; j < 6; ++j) EXPECT_EQ(after[j], before[j]) << "header byte " << j;
    EXPECT_EQ(after.back(), 0) << "terminator";
    for (size_t j = 6; j + 1 < after.size(); ++j) {
      int divisor = int(j / c.step + 1);
      ASSERT_EQ(after[j], 0x80 + (before[j] - 0x80) / divisor) << "entry " << c.faded_entry << " byte " << j;
    }
    EXPECT_EQ(int((after.size() - 1) / c.step + 1), c.last_divisor);
  }
}

}  // namespace
}  // namespace letters
