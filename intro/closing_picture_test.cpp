// The closing run, from runs of the whole show: the title fades out before
// the picture is laid, no sound is started, the picture cycles until Space
// is held (then the full fade-out and exit 0) or Del is released (exit 211
// at once), and without a key it cycles on.
#include <gtest/gtest.h>

#include <algorithm>

#include "intro/show_run_test_support.h"
#include "kv_data_intro.h"

namespace introtest {
namespace {

constexpr int kFadeOutFrames = 192;

struct ClosingRun {
  ShowResult show;
  size_t first = 0;      // index of the closing run's first frame
  size_t blank = 0;      // its first blanking retrace (r1)
  uint64_t exit = 0;     // frame of its exit event (0: none)
  int code = -1;
};

bool AllBlack(const Frame& f) {
  return std::all_of(f.dac.begin(), f.dac.end(), [](uint8_t v) { return v == 0; });
}

ClosingRun RunClosing(const std::string& keys, uint64_t max_frames = 0) {
  ShowDir dir;
  pc::MachineOptions o;
  o.max_frames = max_frames;
  ClosingRun c;
  c.show = dir.Run(keys, o);
  const ShowResult& r = c.show;
  uint64_t exec = 0;
  int execs = 0;
  for (const Event& e : r.events) {
    if (e.kind == Event::Exec && e.file == "!kv.{0}" && ++execs == 2) exec = e.frame;
    if (execs == 2 && e.kind == Event::Exit && e.file == "!kv.{0}") {
      c.exit = e.frame;
      c.code = e.code;
      break;
    }
  }
  while (c.first < r.frames.size() && r.frames[c.first].number <= exec) ++c.first;
  // Page 1 while the picture is laid, then page 0 from the second blanking
  // retrace on.
  for (size_t i = c.first + 1; i < r.frames.size(); ++i)
    if (r.frames[i].start == 0 && r.frames[i - 1].start == 200 * 80) {
      c.blank = i - 1;
      break;
    }
  return c;
}

TEST(ClosingPicture, SpaceHeldFromTheFadeInEndsTheFirstCycleStep) {
  ClosingRun c = RunClosing("@!kv.{0}#2+120:Space+,@!kv.{0}#2+900:Space-");
  const ShowResult& r = c.show;
  ASSERT_GT(c.blank, c.first);
  const uint64_t r1 = r.frames[c.blank].number;
  // Space went down during the fade-in and stays down (repeating) to the
  // end of the show.
  std::vector<Event> keys = r.Of(Event::Key);
  EXPECT_GT(keys.front().frame, r1 + 2);
  EXPECT_LT(keys.front().frame, r1 + 2 + 153);
  for (const Event& k : keys) EXPECT_EQ(k.code, 0x39);
  EXPECT_EQ(c.code, 0);
  EXPECT_EQ(r.code, 0);
  // One cycle step (three retraces), then the 64-step fade-out; the end
  // steps clear video memory within a frame or two.
  uint64_t faded = r1 + 2 + 153 + 3 + kFadeOutFrames - 1;
  EXPECT_GE(c.exit, faded);
  EXPECT_LE(c.exit, faded + 3);
  const Frame* last = r.At(faded);
  ASSERT_NE(last, nullptr);
  for (int b = 0; b < 63; ++b) EXPECT_EQ(last->dac[size_t(b)], 0) << b;
  for (int b = 66; b < 144; ++b) EXPECT_EQ(last->dac[size_t(b)], 0) << b;
  for (int b = 63; b < 66; ++b) EXPECT_EQ(last->dac[size_t(b)], kCyclingPalette[b]) << b;  // colour 21
  for (int b = 144; b < 372; ++b) EXPECT_EQ(last->dac[size_t(b)], kCyclingPalette[b]) << b;
  EXPECT_EQ(last->dac[3 * 101], 0);
}

TEST(ClosingPicture, TitleFadesOutFirstAndNothingIsPlayed) {
  ClosingRun c = RunClosing("@!kv.{0}#2+600:Space+,@!kv.{0}#2+610:Space-");
  const ShowResult& r = c.show;
  EXPECT_EQ(c.code, 0);
  // The title fades to black before the picture is laid (page 1 shown):
  // lit frames first, then only black ones.
  ASSERT_GT(c.blank, c.first);
  EXPECT_FALSE(AllBlack(r.frames[c.first]));
  size_t black = c.first;
  while (!AllBlack(r.frames[black])) ++black;
  for (size_t i = black; i <= c.blank; ++i) EXPECT_TRUE(AllBlack(r.frames[i])) << i - c.first;
  EXPECT_LE(black - c.first, 51u);
  // No voice output between the Exec and the exit.
  for (const Event& e : r.Of(Event::Voice))
    EXPECT_FALSE(e.fn == 6 && e.frame > r.frames[c.first].number && e.frame <= c.exit);
  // Space during the cycling: the fade-out's 192 frames, then the end.
  uint64_t space = r.Of(Event::Key).front().frame;
  EXPECT_GE(c.exit, space + kFadeOutFrames);
  EXPECT_LE(c.exit, space + kFadeOutFrames + 6);
}

TEST(ClosingPicture, DelReleasedEndsAtOnce) {
  struct Case {
    const char* what;
    std::string keys;
  };
  for (const Case& k : {Case{"in the fade-in", "@!kv.{0}#2+120:Del+,@!kv.{0}#2+121:Del-"},
                        Case{"in the cycling", "@!kv.{0}#2+600:Del+,@!kv.{0}#2+601:Del-"}}) {
    SCOPED_TRACE(k.what);
    ClosingRun c = RunClosing(k.keys);
    EXPECT_EQ(c.code, 211);
    uint64_t release = c.show.Of(Event::Key)[1].frame;
    EXPECT_GE(c.exit, release);
    EXPECT_LE(c.exit, release + 4);  // the next test: a step is three retraces
    const Frame* at_exit = c.show.At(c.exit);
    ASSERT_NE(at_exit, nullptr);
    EXPECT_FALSE(AllBlack(*at_exit));  // no fade-out, no cleared screen
  }
}

TEST(ClosingPicture, WithoutAKeyItCyclesOn) {
  ClosingRun c = RunClosing("", 12000);
  EXPECT_TRUE(c.show.stopped);
  EXPECT_EQ(c.exit, 0u);
  const std::vector<Frame>& f = c.show.frames;
  ASSERT_GT(f.size(), 6u);
  EXPECT_EQ(f.back().depth, 2);
  // The window still moves every third frame.
  int changes = 0;
  for (size_t i = f.size() - 6; i < f.size(); ++i) changes += f[i].dac != f[i - 1].dac;
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace introtest
