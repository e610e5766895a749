// The opening's frames and fade values, the ending's brightening and fade.
#include <gtest/gtest.h>

#include <map>

#include "kit/retrace.h"
#include "kit/startup_check.h"
#include "kv_data_part_water.h"
#include "part-water/water.h"
#include "part-water/water_test_support.h"
#include "pc/rt/dos.h"

namespace water {
namespace {

TEST(FadeDivisors, ExactValues) {
  struct Case {
    uint16_t k;
    double d;
  } fade[] = {{0, 20.0}, {1, 19.9}, {180, 2.0}, {181, 1.95}, {199, 1.05}, {198, 1.1}};
  for (const Case& c : fade) EXPECT_DOUBLE_EQ(FadeDivisorTwentieths(c.k) / 20.0, c.d) << c.k;
  struct BallCase {
    uint16_t m;
    double e;
  } ball[] = {{0, 20.0}, {1, 19.5}, {36, 2.0}, {37, 1.5}, {38, 1.25}, {39, 1.0}};
  for (const BallCase& c : ball) EXPECT_DOUBLE_EQ(BallFadeDivisorQuarters(c.m) / 4.0, c.e) << c.m;
}

// The DAC after each of the opening's frames, with the frame count.
struct OpeningRun {
  uint64_t first = 0;   // the frame whose retrace began last before the call
  uint64_t frames = 0;  // retraces the call took
  std::map<uint64_t, std::array<uint8_t, 768>> dac;  // at each frame's display, by frame number
  // The DAC at the display of the i-th frame of the call (0-based).
  const std::array<uint8_t, 768>& At(uint64_t i) const { return dac.at(first + 1 + i); }
};

class DacRecorder final : public pc::Frontend {
 public:
  explicit DacRecorder(OpeningRun& run) : run_(run) {}
  void Attach(pc::Machine* m) { m_ = m; }
  bool WantsFrames() const override { return true; }
  void OnFrame(const pc::DisplayFrame& f) override {
    if (recording) run_.dac[f.number] = m_->vga().Dac();
  }
  bool WantsAudio() const override { return false; }
  void OnAudio(const int16_t*, size_t) override {}
  pc::Nanos Idle(pc::Nanos, pc::Nanos target) override { return target; }
  bool recording = false;

 private:
  OpeningRun& run_;
  pc::Machine* m_ = nullptr;
};

TEST(Opening, TakesSevenHundredSeventyThreeFramesAndEndsAtItsColours) {
  OpeningRun run;
  DacRecorder rec(run);
  pc::Machine m(pc::MachineOptions{}, &rec);
  rec.Attach(&m);
  RunOnScene(m, [&] {
    SetUpColourBars();
    run.first = m.Frame();
    rec.recording = true;
    PlayWaterOpening();
    run.frames = m.Frame() - run.first;
    WaitRetraceOff();
    WaitRetraceOn();
    WaitRetraceOff();  // past the last frame's display
  });
  EXPECT_EQ(run.frames, 773u);
  const uint8_t* palette = kSceneBlock + ScenePaletteOffset;
  // Frame 0 shows colours 0..54 at c / 20; frame 1 adds 55..110 at c / 19.9.
  for (int i = 0; i < 165; ++i) EXPECT_EQ(run.At(0)[i], palette[i] * 20 / 400) << i;
  for (int i = 165; i < 333; ++i) EXPECT_EQ(run.At(1)[i], palette[i] * 20 / 399) << i;
  // Iteration 90 uses 2.0 and 1.95.
  for (int i = 0; i < 165; ++i) EXPECT_EQ(run.At(180)[i], palette[i] * 20 / 40) << i;
  for (int i = 165; i < 333; ++i) EXPECT_EQ(run.At(181)[i], palette[i] * 20 / 39) << i;
  // The end: 0..54 at c / 1.1, 55..110 at c / 1.05 (but the bars' 64..106),
  // the balls' 111..126 at full, 127 black.
  const auto& last = run.At(772);
  for (int i = 0; i < 165; ++i) EXPECT_EQ(last[i], palette[i] * 20 / 22) << i;
  for (int i = 165; i < 333; ++i) {
    if (i < 64 * 3 || i >= 107 * 3) {
      EXPECT_EQ(last[i], palette[i] * 20 / 21) << i;
    }
  }
  for (int i = 64 * 3; i < 107 * 3; ++i) EXPECT_EQ(last[i], kColourBarFrames[270 + i - 64 * 3]) << i;
  for (int i = 111 * 3; i < 127 * 3; ++i) EXPECT_EQ(last[i], palette[i]) << i;
  for (int i = 127 * 3; i < 128 * 3; ++i) EXPECT_EQ(last[i], 0) << i;
}

TEST(Opening, BallFadeFramesDivideTheBallColours) {
  pc::Machine m(pc::MachineOptions{});
  uint8_t frames[BallFadeFrameCount][BallFadeBytes];
  RunOnScene(m, [&] {
    SetUpColourBars();
    PlayWaterOpening();
    dos::ReadFar(BallFadeFrames.ptr(), frames, sizeof frames);
  });
  const uint8_t* ball = kSceneBlock + ScenePaletteOffset + 333;
  for (int i = 0; i < BallFadeBytes; ++i) {
    EXPECT_EQ(frames[0][i], ball[i] / 20) << i;
    EXPECT_EQ(frames[36][i], ball[i] / 2) << i;
    EXPECT_EQ(frames[39][i], ball[i]) << i;
  }
  EXPECT_EQ(BallFadeOffset, 40);
}

TEST(Ending, BrightensToWhiteThenFadesColourZeroToOne) {
  OpeningRun run;
  DacRecorder rec(run);
  pc::Machine m(pc::MachineOptions{}, &rec);
  rec.Attach(&m);
  std::array<uint8_t, 768> after{};
  RunOnScene(m, [&] {
    run.first = m.Frame();
    VoiceDriverPtr = dos::RegisterHandler([](pc::Regs& r) { r.ax = 0; });
    SetUpColourBars();
    Ball1.x = 200, Ball1.step = 0, Ball2.x = 100, Ball2.step = 40;
    WaveIndex = 50;
    rec.recording = true;
    PlayWaterEnding();
    WaitRetraceOff();
    WaitRetraceOn();
    WaitRetraceOff();  // past the last frame's display
    dos::ReadFar(SceneBlock.at(ScenePaletteOffset), after.data(), 768);
  });
  for (uint8_t v : after) EXPECT_EQ(v, 63);
  // The first half step shows the palette as stored; the 15th (iteration
  // 7's first) every colour white.
  for (int i = 0; i < 768; ++i) EXPECT_EQ(run.At(0)[i], kSceneBlock[ScenePaletteOffset + i]) << i;
  for (int i = 0; i < 768; ++i) EXPECT_EQ(run.At(14)[i], 63) << i;
  // Then colour 0 steps from 63 down, one frame a step, and ends at 1.
  std::vector<int> grey;
  for (const auto& [frame, d] : run.dac)
    if (frame > run.first + 52 && d[0] == d[1] && d[1] == d[2] && d[3] == 63) grey.push_back(d[0]);
  ASSERT_GE(grey.size(), 63u);
  for (int i = 0; i < 63; ++i) EXPECT_EQ(grey[grey.size() - 63 + i], 63 - i) << i;
  EXPECT_EQ(m.vga().Dac()[0], 1);
  for (int i = 0; i < 768; ++i) EXPECT_EQ(VideoByte(m, uint32_t(i)), 0) << i;
}

}  // namespace
}  // namespace water
