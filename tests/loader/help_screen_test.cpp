// The help screen of /?: every row at its column, the box lines, the wait
// for a key and the cursor hidden while the screen is up.
#include <gtest/gtest.h>

#include <string>

#include "tests/loader/show_drive.h"

namespace loadertest {
namespace {

std::string At(int column, const std::string& text) { return std::string(size_t(column - 1), ' ') + text; }

std::string Centred(const std::string& text) { return At(int(80 - text.size()) / 2 + 1, text); }

const std::string kBox(80, '\xC4');

TEST(HelpScreen, RowsAndColumns) {
  const std::string want[25] = {
      kBox,
      At(37, "ZELKO"),
      kBox,
      At(33, "HELP SCREEN:"),
      At(3, "Switches: /NOSB    Don't use the Soundblaster Card"),
      At(13, "/Bxxx    Base address $xxx of Soundblaster"),
      At(13, "/Ix      Use interrupt number x"),
      At(13, "/FSB     Force Soundblaster (USE ONLY WHEN REALLY AVAILABLE!)"),
      At(13, "/FVGA    Force VGA-Graphic (MISUSE MAY CAUSE DAMAGED!)"),
      At(13, "/L       Load CT-VOICE.DRV if implemented is incompatible"),
      "",
      At(3, "We at ZELKO are alway trying our best to deliver working stuff. If never-"),
      At(3, "theless the demo doesn't seem to work on your system then please get in"),
      At(3, "touch with us! The demo has been tested on several machines including the"),
      At(3, "80286 (8/16Mhz) and 80386 (10/12/20/33Mhz) with several standard and non-"),
      At(3, "standard graphic adapters. (On fast 386 slow down bus speed to fix colors)"),
      "",
      At(37, "ZELKO"),
      Centred("ZELKO Demo Crew"),
      Centred("Box 256, Raster Lane 13"),
      Centred("Vectorville, Demoland"),
      kBox,
      At(33, "!KALVORENDIUM"),
      kBox,
      At(73, "<SPACE>"),
  };
  ShowDrive drive;
  ShowRun run = drive.Run("/?", {}, "10:Space+");
  EXPECT_FALSE(run.stopped);
  EXPECT_EQ(run.code, 0);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(run.Row(r), want[r - 1]) << "row " << r;
  EXPECT_TRUE(run.cursor_visible);
  EXPECT_TRUE(run.MachineAsBefore());
  EXPECT_TRUE(run.Execs().empty());
  EXPECT_TRUE(run.VoiceCalls().empty());
}

// Any key ends the wait, a grey key too; with no key the loader waits.
TEST(HelpScreen, WaitsForAnyKey) {
  ShowDrive drive;
  for (const std::string keys : {"3:F1+", "3:Del+", "3:A+"}) {
    ShowRun run = drive.Run("/?", {}, keys);
    EXPECT_FALSE(run.stopped) << keys;
    EXPECT_EQ(run.code, 0);
  }
  ShowRun waiting = drive.Run("/?");
  EXPECT_TRUE(waiting.stopped);
  EXPECT_FALSE(waiting.cursor_visible);  // hidden while the screen is up
  EXPECT_EQ(waiting.Row(25), At(73, "<SPACE>"));
}

}  // namespace
}  // namespace loadertest
