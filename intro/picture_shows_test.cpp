// The picture shows, frame by frame from a run of the show: the blanking,
// the 51 fade-in steps with the window moving into the buffer, the sample
// started once, 201 cycle steps and the 64 fade-out steps: 948 retraces
// after the two blanking retraces.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "intro/show_run_test_support.h"
#include "kv_data_intro.h"

namespace introtest {
namespace {

using Dac = std::array<uint8_t, 768>;

const ShowResult& FirstRun() {
  static const ShowResult r = [] {
    ShowDir dir;
    dir.SetExitCode(1, 211);
    return dir.Run();
  }();
  return r;
}

int Cp(int byte) { return kCyclingPalette[byte]; }

// The cycle window (DAC bytes 66..143) from ramp offset `offset`, each
// byte through `f`.
template <typename F>
void Window(Dac& dac, int offset, F f) {
  for (int j = 0; j < 78; ++j) dac[size_t(66 + j)] = uint8_t(f(Cp(63 + offset + j)));
}

bool AllBlack(const Frame& f) {
  return std::all_of(f.dac.begin(), f.dac.end(), [](uint8_t v) { return v == 0; });
}

// The DAC of every frame of a show from its first blanking retrace on.
std::vector<Dac> ExpectedShow() {
  std::vector<Dac> frames;
  Dac dac{};
  frames.push_back(dac);  // the two blanking loads
  frames.push_back(dac);
  int step = 0;  // cycle steps of the show, counted from 1
  for (int n = 0; n <= 50; ++n) {  // fade-in: clipped at 2 (n - 1)
    int level = std::max(0, 2 * (n - 1));
    ++step;
    for (int b = 0; b < 372; ++b) dac[size_t(b)] = uint8_t(std::min(Cp(b), level));
    Window(dac, 3 * (step % 52), [level](int v) { return std::min(v, level); });
    frames.push_back(dac);
    frames.push_back(dac);
    frames.push_back(dac);
  }
  for (int m = 0; m < 201; ++m) {  // cycling: the window straight from the palette
    ++step;
    frames.push_back(dac);
    frames.push_back(dac);
    Window(dac, 3 * (step % 52), [](int v) { return v; });
    frames.push_back(dac);
  }
  for (int n = 0; n < 64; ++n) {  // fade-out: 0..20 lowered n times, the window n + 1
    ++step;
    for (int b = 0; b < 63; ++b) dac[size_t(b)] = uint8_t(std::max(Cp(b) - n, 0));
    frames.push_back(dac);
    frames.push_back(dac);
    Window(dac, 3 * (step % 52), [n](int v) { return std::max(v - (n + 1), 0); });
    frames.push_back(dac);
  }
  return frames;
}

TEST(PictureShows, EachShowFrameByFrame) {
  const ShowResult& r = FirstRun();
  const std::vector<Dac> expected = ExpectedShow();
  ASSERT_EQ(expected.size(), 2u + 948u);

  // The opening ends black but for the lightning's colours; each show's
  // first blanking load turns every entry black.
  std::vector<uint64_t> voice_frames;
  for (const Event& e : r.Of(Event::Voice))
    if (e.fn == 6) voice_frames.push_back(e.frame);
  ASSERT_EQ(voice_frames.size(), 5u);  // two opening samples, two show samples, IntroLoop

  size_t from = 0;
  for (int show = 0; show < 2; ++show) {
    SCOPED_TRACE(show + 1);
    size_t blank = from;
    while (blank < r.frames.size() &&
           !(r.frames[blank].number > voice_frames[size_t(1 + show)] && AllBlack(r.frames[blank])))
      ++blank;
    ASSERT_LT(blank + expected.size(), r.frames.size());
    const uint64_t r1 = r.frames[blank].number;
    EXPECT_EQ(r.frames[blank - 1].start, 200 * 80);  // page 1 while the picture was laid
    for (size_t k = 0; k < expected.size(); ++k) {
      const Frame& f = r.frames[blank + k];
      ASSERT_EQ(f.number, r1 + k);
      EXPECT_EQ(f.dac, expected[k]) << "retrace " << k + 1;
      if (k > 0) {
        EXPECT_EQ(f.start, 0) << "retrace " << k + 1;
      }
    }
    // The sample starts once, at the fade-in's last retrace (r1 + 154),
    // before that frame's display start, where the trace counts it.
    EXPECT_EQ(voice_frames[size_t(2 + show)], r1 + 153);
    // Until the next picture is blanked (or the hand-over) the DAC keeps
    // what the fade-out left: 0..20 and the window black, 21 and 48..123
    // at their fade-in values.
    const Dac& last = expected.back();
    for (int b = 0; b < 63; ++b) EXPECT_EQ(last[size_t(b)], 0);
    for (int b = 66; b < 144; ++b) EXPECT_EQ(last[size_t(b)], 0);
    EXPECT_EQ(last[63], 4);
    EXPECT_EQ(last[64], 3);
    for (size_t k = expected.size(); blank + k < r.frames.size() && r.frames[blank + k].depth == 2; ++k) {
      if (AllBlack(r.frames[blank + k])) break;
      EXPECT_EQ(r.frames[blank + k].dac, last) << "retrace " << k + 1;
    }
    from = blank + expected.size();
  }
}

}  // namespace
}  // namespace introtest
