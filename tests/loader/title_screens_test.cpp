// The title picture and the strip screen between the parts: the fade-in's
// DAC frame by frame, the pictures on the screen, and the wide layout's
// registers and video memory as the logo preparer finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "kit/mailbox.h"
#include "tests/loader/show_drive.h"

namespace loadertest {
namespace {

constexpr size_t kRowBytes = 320 * 3;

// The DAC CRCs of the frames shown after `file` ended for the n-th time.
std::vector<uint32_t> DacAfterExit(const ShowRun& run, const std::string& file, int n) {
  std::vector<uint32_t> out;
  int seen = 0;
  for (const TraceEvent& e : run.trace) {
    if (e.kind == TraceEvent::Exit && e.file == file) ++seen;
    if (seen == n && e.kind == TraceEvent::Frame) out.push_back(e.dac);
  }
  return out;
}

uint32_t LastDacBeforeExit(const ShowRun& run, const std::string& file) {
  uint32_t dac = 0;
  for (const TraceEvent& e : run.trace) {
    if (e.kind == TraceEvent::Exit && e.file == file) break;
    if (e.kind == TraceEvent::Frame) dac = e.dac;
  }
  return dac;
}

// Fade step k sends the buffer computed in step k - 1: every byte of the
// TitlePalette clipped to 2 (k - 1), black in steps 0 and 1.
uint32_t FadeStep(int k) {
  std::array<uint8_t, 768> p = TitlePalette();
  int level = k < 1 ? 0 : 2 * (k - 1);
  for (uint8_t& b : p) b = uint8_t(std::min<int>(b, level));
  return DacCrc(p);
}

TEST(TitleFade, DacFrameByFrame) {
  ShowDrive drive;
  ShowRun run = drive.Run("");
  uint32_t black = DacCrc({});

  // After the intro's first run: one black frame from video memory, one
  // more while the picture decodes (64,000 bytes at 0.25 us: 16 ms), fade
  // steps 0 and 1 black, then steps 2 to 50; the next part's fade-out
  // starts from the whole palette.
  std::vector<uint32_t> dac = DacAfterExit(run, "!kv.{0}", 1);
  uint32_t before = LastDacBeforeExit(run, "!kv.{0}");
  ASSERT_NE(before, black);  // the intro left the BIOS colours
  auto first = std::find_if(dac.begin(), dac.end(), [&](uint32_t c) { return c != before; });
  std::vector<uint32_t> fade(first, dac.end());
  ASSERT_GE(fade.size(), 54u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(fade[i], black) << "frame " << i;
  for (int k = 2; k <= 50; ++k) EXPECT_EQ(fade[size_t(k) + 2], FadeStep(k)) << "step " << k;
  EXPECT_EQ(fade[53], FadeStep(50));
  EXPECT_EQ(FadeStep(33), DacCrc(TitlePalette()));

  // The strip screen and the second title follow a part that faded to
  // black: from the first colour on, the same steps 2 to 50.
  for (auto [file, n] : {std::pair{"!kv.{2}", 1}, std::pair{"!kv.{3}", 1}}) {
    SCOPED_TRACE(file);
    std::vector<uint32_t> d = DacAfterExit(run, file, n);
    auto lit = std::find_if(d.begin(), d.end(), [&](uint32_t c) { return c != black; });
    ASSERT_GE(d.end() - lit, 49);
    EXPECT_GE(lit - d.begin(), 3);
    for (int k = 2; k <= 50; ++k) EXPECT_EQ(lit[k - 2], FadeStep(k)) << "step " << k;
  }
}

bool Black(const std::vector<uint8_t>& rgb, int from_row, int to_row) {
  return std::all_of(rgb.begin() + from_row * kRowBytes, rgb.begin() + (to_row + 1) * kRowBytes,
                     [](uint8_t v) { return v == 0; });
}

TEST(TitleScreens, PictureAndStrip) {
  ShowDrive drive;
  ChildWatcher watcher;
  drive.Run("", {}, {}, &watcher);
  const auto& children = watcher.children();
  ASSERT_EQ(children.size(), 4u);
  const std::vector<uint8_t>& title = children[1].last_loader_frame;
  const std::vector<uint8_t>& strip = children[2].last_loader_frame;
  ASSERT_EQ(title.size(), 200 * kRowBytes);
  ASSERT_EQ(strip.size(), 200 * kRowBytes);

  // The title picture in rows 126 to 197 on black.
  EXPECT_TRUE(Black(title, 0, 125));
  EXPECT_TRUE(Black(title, 198, 199));
  EXPECT_FALSE(Black(title, 126, 197));
  // The strip shows picture rows 126 to 197 two rows lower, black above.
  EXPECT_TRUE(Black(strip, 0, 127));
  EXPECT_TRUE(std::equal(strip.begin() + 128 * kRowBytes, strip.end(), title.begin() + 126 * kRowBytes));
  // The closing run's title is the first one again, one scan line lower:
  // the final part's RestoreMode13 leaves line compare 0, so the screen
  // starts over from address 0 after its first scan line.
  const std::vector<uint8_t>& closing = children[3].last_loader_frame;
  ASSERT_EQ(closing.size(), title.size());
  EXPECT_TRUE(std::equal(closing.begin() + kRowBytes, closing.end(), title.begin()));
}

TEST(WideLayout, AsTheLogoPreparerFindsIt) {
  ShowDrive drive;
  ChildWatcher watcher;
  drive.Run("", {}, {}, &watcher);
  ASSERT_GE(watcher.children().size(), 3u);
  const auto& at = watcher.children()[2];
  EXPECT_EQ(at.sequencer[0x04], 0x06);  // chain-4 and odd/even off
  EXPECT_EQ(at.sequencer[0x02], 0xFF);  // all planes
  EXPECT_EQ(at.graphics[0x04], 0x00);   // reads from plane 0
  EXPECT_EQ(at.graphics[0x06], 0x05);
  EXPECT_EQ(at.crtc[0x14], 0x00);
  EXPECT_EQ(at.crtc[0x17], 0xE3);
  EXPECT_EQ(at.crtc[0x13], 0x5A);  // 180-byte rows
  EXPECT_EQ(at.crtc[0x18], 0xFF);
  EXPECT_EQ(at.crtc[0x07], 0x0F);
  EXPECT_EQ(at.crtc[0x09], 0x01);
  EXPECT_EQ(at.line_compare, 255);
  EXPECT_EQ(at.start_address, 0x8D00);

  // Video memory: the strip in bytes 0 to 79 of rows 0 to 73 of every
  // plane, the run marker at FFFF, everything else colour 0 (in plane 0 the
  // picture's own rows 0 to 124 are colour 0 too).
  for (int p = 0; p < 4; ++p) {
    const std::vector<uint8_t>& plane = at.planes[size_t(p)];
    bool strip_lit = false;
    for (uint32_t a = 0; a < 0xFFFF; ++a) {
      bool in_strip = a < 180 * 74 && a % 180 < 80;
      if (in_strip) {
        strip_lit |= plane[a] != 0;
      } else if (plane[a] != 0) {
        ADD_FAILURE() << "plane " << p << " byte " << a << " holds " << int(plane[a]);
        break;
      }
    }
    EXPECT_TRUE(strip_lit) << "plane " << p;
    EXPECT_EQ(plane[0xFFFF], NormalRunMarker);
    // Picture rows 198 and 199 (video rows 72 and 73) are colour 0.
    for (uint32_t k = 0; k < 80; ++k) EXPECT_EQ(plane[180 * 72 + k] | plane[180 * 73 + k], 0);
  }
}

}  // namespace
}  // namespace loadertest
