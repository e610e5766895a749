// The opening, frame by frame from a run of the show: the 111-frame
// slide-in, and the 1,075 frames of the flash, flicker and fades with the
// DAC and the page of every frame.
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
    dir.SetExitCode(1, 211);  // the show ends after the first run
    return dir.Run();
  }();
  return r;
}

// OpeningPalette's component of entry e, colour c (0 red, 1 green, 2 blue).
int Pal(int e, int c) { return kOpeningPalette[3 * e + c]; }

// Entries first..last of `dac` set from OpeningPalette through `f`.
template <typename F>
void Set(Dac& dac, int first, int last, F f) {
  for (int e = first; e <= last; ++e)
    for (int c = 0; c < 3; ++c) dac[size_t(3 * e + c)] = uint8_t(f(Pal(e, c)) & 63);
}

// The index of the first intro frame that `pred` accepts.
template <typename P>
size_t FirstFrame(const ShowResult& r, P pred, size_t from = 0) {
  for (size_t i = from; i < r.frames.size(); ++i)
    if (r.frames[i].depth == 2 && pred(r.frames[i])) return i;
  return r.frames.size();
}

TEST(Opening, SlideInTakes111FramesOneRowEach) {
  const ShowResult& r = FirstRun();
  size_t first = FirstFrame(r, [](const Frame& f) { return f.start == 110 * 80; });
  ASSERT_LT(first + 111, r.frames.size());
  EXPECT_EQ(r.frames[first - 1].start, 200 * 80);  // page 1 before, all black
  Dac lit{};
  Set(lit, 69, 105, [](int v) { return v; });
  for (int k = 0; k < 111; ++k) {
    const Frame& f = r.frames[first + size_t(k)];
    EXPECT_EQ(f.start, (110 - k) * 80) << "frame " << k;
    EXPECT_EQ(f.dac, lit) << "frame " << k;  // only the hand is lit
  }
  EXPECT_EQ(r.frames[first + 111].start, 0);
}

TEST(Opening, EffectsFrameByFrame) {
  const ShowResult& r = FirstRun();
  const uint16_t page_table[64] = {0,   0,   400, 0, 0,   400, 400, 400, 400, 0,   0,   0, 0,   0, 0,   400,
                                   400, 400, 0,   0, 0,   400, 400, 0,   400, 400, 400, 0, 400, 0, 400, 0,
                                   0,   0,   400, 400, 0, 400, 0,   0,   0,   0,   0,   0, 0,   0, 0,   400,
                                   0,   0,   0,   0, 400, 400, 0,   0,   400, 0,   400, 0, 0,   0, 0,   0};
  // Step 2: the lightning lit, after the slide-in (before it, the BIOS
  // colours are still in the DAC).
  size_t slide_in = FirstFrame(r, [](const Frame& f) { return f.start == 110 * 80; });
  size_t lit = FirstFrame(r, [](const Frame& f) { return f.dac[3 * 68] != 0; }, slide_in);
  ASSERT_LT(lit + 1075, r.frames.size());
  const uint64_t l = r.frames[lit].number;

  Dac dac{};
  Set(dac, 48, 105, [](int v) { return v; });
  std::vector<std::pair<Dac, int>> expected;  // DAC and start row of frames l, l + 1, ...
  expected.push_back({dac, 0});
  for (int i = 0; i < 16; ++i) {  // the flash
    Set(dac, 1, 45, [i](int) { return 4 * (i + 1); });
    expected.push_back({dac, page_table[i]});
  }
  for (int pass = 0; pass < 2; ++pass) {  // the fade from white, with flicker
    for (int i = 0; i < 64; ++i) {
      int level = 64 - 32 * pass - (i + 1) / 2;
      int m = level > 63 ? 0 : level;
      Set(dac, 1, 47, [m](int v) { return std::max(v, m); });
      expected.push_back({dac, page_table[i]});
    }
  }
  for (int f = 0; f < 301; ++f) expected.push_back({dac, 600});
  for (int f = 0; f < 64; ++f) {  // the hand fades out
    Set(dac, 69, 105, [f](int v) { return std::min(v, 63 - f); });
    expected.push_back({dac, 600});
  }
  for (int f = 0; f < 501; ++f) expected.push_back({dac, 600});
  for (int f = 0; f < 64; ++f) {  // the wordmark fades out
    Set(dac, 1, 47, [f](int v) { return std::min(v, 63 - f); });
    expected.push_back({dac, 600});
  }
  ASSERT_EQ(expected.size(), 1075u);
  for (size_t k = 0; k < expected.size(); ++k) {
    const Frame& f = r.frames[lit + k];
    ASSERT_EQ(f.number, l + k);
    EXPECT_EQ(f.dac, expected[k].first) << "frame " << k;
    if (k > 0) {
      EXPECT_EQ(f.start, expected[k].second * 80) << "frame " << k;
    }
  }

  // Named edge cases: the sixteenth flash frame is black in 1..47 (64 kept
  // to six bits), the first frame of the fade shows the wordmark's own
  // colours, the second white.
  for (int e = 1; e <= 47; ++e) EXPECT_EQ(r.frames[lit + 16].dac[size_t(3 * e)], 0) << e;
  for (int e = 1; e <= 47; ++e) EXPECT_EQ(r.frames[lit + 17].dac[size_t(3 * e + 2)], Pal(e, 2)) << e;
  for (int e = 1; e <= 47; ++e) EXPECT_EQ(r.frames[lit + 18].dac[size_t(3 * e + 1)], 63) << e;

  // The two samples: the first before the lightning lights, the second
  // right after the hand's last fade load, early in frame l + 509 (before
  // its display start, where the trace counts the frame).
  std::vector<Event> voices;
  for (const Event& e : r.Of(Event::Voice))
    if (e.fn == 6) voices.push_back(e);
  ASSERT_GE(voices.size(), 2u);
  EXPECT_LT(voices[0].frame, l);
  EXPECT_EQ(voices[1].frame, l + 508);
}

}  // namespace
}  // namespace introtest
