// The part's voice calls against a stand-in driver that records each call:
// the play order with each part's bounds, the wrap, and the break and stop
// calls.
#include "kit/voice_playback.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/startup_check.h"
#include "kit/test_program.h"
#include "kit/voice_call.h"
#include "pc/rt/dos.h"

namespace {

std::vector<pc::Regs> Calls;

void RecordingDriver(pc::Regs& r) {
  Calls.push_back(r);
  r.ax = 0x5A5A;
}

// Entry k of the play list points at k:k.
pc::FarPtr Entry(int k) { return pc::FarPtr{uint16_t(k), uint16_t(k)}; }

// Runs `body` with the recording driver as the part's VoiceDriverPtr.
std::vector<pc::Regs> Record(const std::function<void()>& body) {
  pc::Machine m(pc::MachineOptions{});
  Calls.clear();
  RunProgram(m, [&] {
    VoiceDriverPtr = dos::RegisterHandler(&RecordingDriver);
    for (int k = 0; k < 256; ++k) PlayList[k] = Entry(k);
    body();
  });
  return Calls;
}

TEST(PlayNext, OrderOfPlayForEachPart) {
  struct Case {
    const char* part;
    uint8_t last, restart, before_first;
    std::vector<int> order;  // the first entries played
  } cases[] = {
      {"first effect part", 44, 1, 0, {1, 2, 3}},
      {"second effect part", 37, 6, 4, {5, 6, 7}},
      {"final part", 49, 1, 0, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<int> played;
    uint8_t index_after_wrap = 0;
    auto calls = Record([&] {
      SetPlayListBounds(c.last, c.restart);
      PlayIndex = c.before_first;
      for (int i = 0; i < 3; ++i) PlayNext();
      PlayIndex = c.last;  // the wrap
      PlayNext();
      index_after_wrap = PlayIndex;
      PlayIndex = 0;  // the idiom that plays entry 1
      PlayNext();
    });
    ASSERT_EQ(calls.size(), 5u) << c.part;
    for (const pc::Regs& r : calls) {
      EXPECT_EQ(r.bx, VoiceFnOutput) << c.part;
      played.push_back(r.es);
      EXPECT_EQ(r.di, r.es) << c.part;
    }
    std::vector<int> want = c.order;
    want.push_back(c.restart);
    want.push_back(1);
    EXPECT_EQ(played, want) << c.part;
    EXPECT_EQ(index_after_wrap, c.restart) << c.part;
  }
}

TEST(PlayNext, SecondPartNeverPlaysEntriesOneToFourInItsLoop) {
  std::vector<int> played;
  auto calls = Record([] {
    SetPlayListBounds(37, 6);
    PlayIndex = 4;
    for (int i = 0; i < 100; ++i) PlayNext();
  });
  for (const pc::Regs& r : calls) played.push_back(r.es);
  EXPECT_EQ(played[0], 5);
  EXPECT_EQ(played[33], 6) << "37 is followed by 6";
  for (size_t i = 1; i < played.size(); ++i) EXPECT_GE(played[i], 6);
}

TEST(VoiceCalls, BreakLoopAndStop) {
  uint16_t answer = 0;
  auto calls = Record([&] {
    BreakVoiceLoop();
    StopVoice();
    answer = CallVoiceDriver(VoiceDriverPtr, VoiceFnInit);
  });
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].bx, VoiceFnBreakLoop);
  EXPECT_EQ(calls[0].ax, 1);
  EXPECT_EQ(calls[1].bx, VoiceFnStop);
  EXPECT_EQ(calls[2].bx, VoiceFnInit);
  EXPECT_EQ(answer, 0x5A5A);
}

}  // namespace
