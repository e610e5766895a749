// The main flow: PageTable from the run time's generator; both runs' exit
// codes with !kv.{1} ending in each way, missing, or Del released; the
// Mailbox that the first effect part finds in plane 3; the refusal from the
// DOS prompt; a picture buffer that cannot be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "intro/intro.h"
#include "intro/show_run_test_support.h"
#include "kit/test_program.h"

namespace introtest {
namespace {

constexpr int kQuit = 211;
const std::string kSpaceAtTheEnd = "@!kv.{0}#2+400:Space+,@!kv.{0}#2+410:Space-";

bool AllBlack(const Frame& f) {
  return std::all_of(f.dac.begin(), f.dac.end(), [](uint8_t v) { return v == 0; });
}

std::vector<std::string> Execs(const ShowResult& r) {
  std::vector<std::string> out;
  for (const Event& e : r.Of(Event::Exec)) out.push_back(e.file);
  return out;
}

TEST(PageTable, HoldsTheGeneratorsFirstDraws) {
  const uint16_t expected[intro::PageTableEntries] = {
      0, 0, 400, 0,   0,   400, 400, 400, 400, 0,   0, 0,   0, 0,   0, 400,  // 0-15
      400, 400, 0, 0, 0,   400, 400, 0,   400, 400, 400, 0, 400, 0, 400, 0,  // 16-31
      0, 0, 400, 400, 0,   400, 0,   0,   0,   0,   0, 0,   0, 0,   0, 400,  // 32-47
      0, 0, 0,   0,   400, 400, 0,   0,   400, 0,   400, 0, 0, 0,   0, 0,    // 48-63
  };
  pc::Machine m(pc::MachineOptions{});
  RunProgram(m, [] { intro::FillPageTable(); });
  std::vector<int> at_400;
  for (int i = 0; i < intro::PageTableEntries; ++i) {
    EXPECT_EQ(intro::PageTable[i], expected[i]) << "entry " << i;
    if (intro::PageTable[i] == 400) at_400.push_back(i);
  }
  EXPECT_EQ(at_400, (std::vector<int>{2, 5, 6, 7, 8, 15, 16, 17, 21, 22, 24, 25, 26, 28, 30, 34, 35, 37, 47, 52,
                                      53, 56, 58}));
}

TEST(MainFlow, ExitCodesOfBothRuns) {
  struct Case {
    const char* what;
    int child_code;
    std::string keys;
    int first_run_code;
    bool show_goes_on;    // !kv.{2} and the closing run follow
    bool hand_part_way = false;  // the show ends with the hand part-way in
  };
  const Case cases[] = {
      {"!kv.{1} ends with Space", 77, kSpaceAtTheEnd, 0, true},
      {"!kv.{1} ends with 0", 0, kSpaceAtTheEnd, 0, true},
      {"!kv.{1} ends with Del", kQuit, "", kQuit, false},
      {"Del released during the slide-in", 77, "@!kv.{0}+60:Del+,@!kv.{0}+61:Del-", kQuit, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowDir dir;
    dir.SetExitCode(1, c.child_code);
    ShowResult r = dir.Run(c.keys);
    EXPECT_EQ(r.code, 0);  // the loader's own
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.ExitCode("!kv.{0}"), c.first_run_code);
    std::vector<std::string> execs = Execs(r);
    if (c.show_goes_on) {
      EXPECT_EQ(execs, (std::vector<std::string>{"!KV.EXE", "!kv.{0}", "!kv.{1}", "!kv.{2}", "!kv.{4}", "!kv.{3}",
                                                 "!kv.{0}"}));
      EXPECT_EQ(r.ExitCode("!kv.{0}", 2), 0);  // Space ended the closing picture
      // The mode-13h registers and a zeroed screen: the title's DAC starts
      // black from video memory.
      auto exit = std::find_if(r.events.begin(), r.events.end(),
                               [](const Event& e) { return e.kind == Event::Exit && e.file == "!kv.{0}"; });
      // A frame is recorded once it is drawn whole: the exit may fall in the
      // frame after the last one recorded before it, so the first frame drawn
      // wholly after the exit is two on.
      const Frame* next = r.At(exit->frame + 2);
      ASSERT_NE(next, nullptr);
      EXPECT_TRUE(AllBlack(*next));
    } else {
      EXPECT_EQ(std::count(execs.begin(), execs.end(), "!kv.{2}"), 0);
    }
    if (c.hand_part_way) {
      auto last = std::find_if(r.frames.rbegin(), r.frames.rend(), [](const Frame& f) { return f.depth == 2; });
      ASSERT_NE(last, r.frames.rend());
      EXPECT_GT(last->start, 0);
      EXPECT_LT(last->start, 110 * 80);
    }
  }
}

TEST(MainFlow, FirstPartThatFailsToLoadIsReportedWithItsDigit) {
  // The loader checks every part file at its start, so !kv.{1} goes away
  // (or turns into a foreign file) while the opening plays.
  struct Case {
    const char* what;
    bool remove;
    int dos_error;
  };
  for (const Case& c : {Case{"missing", true, 2}, Case{"foreign", false, 11}}) {
    SCOPED_TRACE(c.what);
    ShowDir dir;
    dir.on_frame = [&dir, &c](uint64_t frame) {
      if (frame != 100) return;
      if (c.remove) dir.Remove("!kv.{1}");
      else dir.Write("!kv.{1}", "MZ not a program of this machine");
    };
    ShowResult r = dir.Run();
    EXPECT_EQ(r.ExitCode("!kv.{0}"), kQuit);
    EXPECT_EQ(r.ExitCode("!kv.{1}"), -1);
    std::string expected = "\r\n\r\n"
                           "Sorry Dude!\r\n"
                           "there was an error loading the intro-file: !KV.{1}\r\n"
                           "DOS ERROR NUMBER: " + std::to_string(c.dos_error) + "\r\n"
                           "There might be an error on your loading device! For a complete version please\r\n"
                           "get in touch with ZELKO! (Address available by /? in the loader!)\r\n"
                           "\r\n";
    EXPECT_EQ(r.out, expected);
    // IntroLoop was started before the Exec and plays on until the
    // loader's exit path silences the driver.
    std::vector<Event> voices = r.Of(Event::Voice);
    ASSERT_GE(voices.size(), 3u);
    EXPECT_EQ(voices[voices.size() - 3].fn, 6);
    EXPECT_EQ(voices[voices.size() - 2].fn, 4);  // speaker off
    EXPECT_EQ(voices.back().fn, 9);              // terminate
  }
}

TEST(MainFlow, MailboxForTheFirstPartLiesInPlane3) {
  ShowDir dir;
  dir.SetExitCode(1, kQuit);
  ShowResult r = dir.Run();
  ASSERT_TRUE(r.first_part_planes);
  EXPECT_EQ(r.first_part_registers, "mode 13 mapmask 08 memmode 06 readmap 03");
  for (int p = 0; p < 3; ++p) EXPECT_EQ((*r.first_part_planes)[size_t(p)], (std::array<uint8_t, 32>{})) << p;

  // The loader's status word (its driver call 5) and IntroLoop (the last
  // voice started before the Exec).
  std::vector<Event> voices = r.Of(Event::Voice);
  auto status = std::find_if(voices.begin(), voices.end(), [](const Event& e) { return e.fn == 5; });
  auto loop = std::find_if(voices.rbegin(), voices.rend(), [](const Event& e) { return e.fn == 6; });
  ASSERT_NE(status, voices.end());
  const std::array<uint8_t, 32>& b = (*r.first_part_planes)[3];
  auto ptr = [&](int at) { return std::array<int, 2>{b[at] << 8 | b[at + 1], b[at + 2] << 8 | b[at + 3]}; };
  EXPECT_NE(ptr(0x00)[0], 0);  // PalettePtr: the intro's PaletteBuffer
  EXPECT_EQ(ptr(0x00)[1], 0);
  EXPECT_NE(ptr(0x10)[0], 0);  // VoiceDriverPtr, passed on
  EXPECT_EQ(ptr(0x10)[1], 0);
  EXPECT_EQ(ptr(0x14), (std::array<int, 2>{status->es, status->di}));  // VoiceStatusPtr
  EXPECT_EQ(ptr(0x18), (std::array<int, 2>{loop->es, loop->di}));      // SamplePtr: IntroLoop
  for (int a : {0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x1C, 0x1D, 0x1E})
    EXPECT_EQ(b[size_t(a)], 0) << "reserved byte FF" << std::hex << (0xE0 + a);
  EXPECT_EQ(b[0x1F], 0x4B);  // NormalRunMarker
}

TEST(MainFlow, RefusesToRunFromTheDosPrompt) {
  ShowDir dir;
  ShowResult r = dir.Run({}, {}, "!kv.{0}");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "\r\n\r\nSorry Dude!\r\n"
            "this file must be loaded by the original loader: !KV.EXE\r\n"
            "it seems you tried to call this file directly, but as a matter of fact\r\n"
            "this won't work! If this error occurs altough you used the loader then\r\n"
            "please get in touch with ZELKO (address available by /? in the loader!)\r\n"
            "\r\n");
  EXPECT_TRUE(r.frames.empty() || r.frames.back().depth <= 1);
}

TEST(MainFlow, WithoutRoomForThePictureBufferEndsWith203) {
  ShowDir dir;
  pc::MachineOptions o;
  o.memory_kb = KV_INTRO_TIGHT_MEMORY_KB;
  ShowResult r = dir.Run({}, o);
  EXPECT_EQ(r.ExitCode("!kv.{0}"), 203);
  EXPECT_NE(r.out.find("Error 203: not enough memory for the picture buffer\r\n"), std::string::npos) << r.out;
  // It ended before anything was shown or played.
  bool in_intro = false;
  for (const Event& e : r.events) {
    if (e.kind == Event::Exec || e.kind == Event::Exit) in_intro = e.kind == Event::Exec && e.file == "!kv.{0}";
    EXPECT_FALSE(in_intro && e.kind == Event::Voice);
  }
}

}  // namespace
}  // namespace introtest
