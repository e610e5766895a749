// The whole show from !KV.EXE with its own five part files, headless, read
// from the trace: the order of the runs and their exit codes, the fixed
// phases' lengths in frames, the screen passing from program to program,
// and the machine as it was at the end, also when Del stops the show in
// any of its programs.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pc/core/trace.h"
#include "tests/loader/show_drive.h"

namespace {

using loadertest::PartFiles;
using loadertest::ShowDrive;
using loadertest::ShowRun;
using loadertest::TraceEvent;

// Space in every part that waits for it, each part a while after its start.
constexpr char kSpaceInEveryPart[] =
    "@!kv.{1}+1500:Space+,@!kv.{1}+1505:Space-,"
    "@!kv.{2}+1500:Space+,@!kv.{2}+1505:Space-,"
    "@!kv.{3}+2500:Space+,@!kv.{3}+2505:Space-,"
    "@!kv.{0}#2+600:Space+,@!kv.{0}#2+605:Space-";

constexpr uint16_t kVoiceSpeaker = 4, kVoiceOutput = 6, kVoiceTerminate = 9, kVoiceBreakLoop = 12;

// The trace as frames and the events between them: an event is placed after
// the frames recorded before it (a frame is recorded once drawn whole, so an
// event during a frame's drawing counts before that frame).
struct Timeline {
  struct Mark {
    size_t frame;  // frames recorded before the event
    const TraceEvent* event;
  };
  std::vector<const TraceEvent*> frames;
  std::vector<Mark> events;

  explicit Timeline(const ShowRun& run) {
    for (const TraceEvent& e : run.trace) {
      if (e.kind == TraceEvent::Frame) {
        frames.push_back(&e);
      } else {
        events.push_back({frames.size(), &e});
      }
    }
  }

  // The frame of the n-th (1-based) Exec of `file`.
  size_t Exec(const std::string& file, int n = 1) const { return Find(TraceEvent::Exec, file, n); }
  size_t Exit(const std::string& file, int n = 1) const { return Find(TraceEvent::Exit, file, n); }
  size_t Find(TraceEvent::Kind kind, const std::string& file, int n) const {
    for (const Mark& m : events)
      if (m.event->kind == kind && m.event->file == file && --n == 0) return m.frame;
    ADD_FAILURE() << "no event for " << file;
    return 0;
  }
  // The frames of the voice calls of function `fn` from frame `from` on.
  std::vector<size_t> Voice(uint16_t fn, size_t from = 0) const {
    std::vector<size_t> out;
    for (const Mark& m : events)
      if (m.frame >= from && m.event->kind == TraceEvent::Voice && m.event->voice.fn == fn)
        out.push_back(m.frame);
    return out;
  }
  // The first frame from `from` on whose DAC has the checksum `dac`.
  size_t FirstDac(uint32_t dac, size_t from) const {
    for (size_t i = from; i < frames.size(); ++i)
      if (frames[i]->dac == dac) return i;
    ADD_FAILURE() << "no such DAC after frame " << from;
    return frames.size();
  }
  // The first frame from `from` on whose DAC differs from the one before.
  size_t FirstDacChange(size_t from) const {
    for (size_t i = from + 1; i < frames.size(); ++i)
      if (frames[i]->dac != frames[i - 1]->dac) return i;
    return frames.size();
  }
  std::vector<std::pair<std::string, int>> Exits() const {
    std::vector<std::pair<std::string, int>> out;
    for (const Mark& m : events)
      if (m.event->kind == TraceEvent::Exit) out.emplace_back(m.event->file, m.event->code);
    return out;
  }
};

uint32_t BlackDac() {
  std::array<uint8_t, 768> zero{};
  return loadertest::DacCrc(zero);
}

// A phase of `frames` frames seen between two marks of the trace: the
// marks may also take in a few frames of the start-up steps around it (a
// copy into video memory, the frame in which a step starts).
void ExpectPhase(size_t measured, size_t frames, const char* what) {
  EXPECT_GE(measured, frames) << what;
  EXPECT_LE(measured, frames + 4) << what;
}

// The loader's exit path has run: every vector, the keyboard mask and text
// mode as before, the speaker off and the driver terminated last.
void ExpectShowEnded(const ShowRun& run) {
  EXPECT_FALSE(run.stopped);
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(run.MachineAsBefore());
  std::vector<loadertest::VoiceCall> calls = run.VoiceCalls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].fn, kVoiceSpeaker);
  EXPECT_EQ(calls.back().fn, kVoiceTerminate);
}

class Show : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ShowDrive drive(PartFiles::Show);
    run_ = new ShowRun(drive.Run("", {}, kSpaceInEveryPart));
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static ShowRun* run_;
};
ShowRun* Show::run_ = nullptr;

TEST_F(Show, RunsEveryPartInItsOrderAndRestoresTheMachine) {
  const ShowRun& run = *run_;
  EXPECT_EQ(run.Execs(), (std::vector<std::string>{"!kv.{0}", "!kv.{1}", "!kv.{2}", "!kv.{4}",
                                                   "!kv.{3}", "!kv.{0}"}));
  Timeline t(run);
  EXPECT_EQ(t.Exits(), (std::vector<std::pair<std::string, int>>{{"!kv.{1}", 77},
                                                                 {"!kv.{0}", 0},
                                                                 {"!kv.{2}", 77},
                                                                 {"!kv.{4}", 77},
                                                                 {"!kv.{3}", 77},
                                                                 {"!kv.{0}", 0},
                                                                 {"!KV.EXE", 0}}));
  // !kv.{1} runs inside the first run of !kv.{0}.
  EXPECT_LT(t.Exec("!kv.{1}"), t.Exit("!kv.{0}"));
  ExpectShowEnded(run);
  EXPECT_EQ(run.Row(1), "");  // the DOS prompt's screen, nothing left written on it
}

TEST_F(Show, FixedPhasesTakeTheirFrames) {
  Timeline t(*run_);
  const uint32_t black = BlackDac();

  // The intro's opening effects: the first sample at their start, the second
  // after the flash (16), the fade from white (128), the hold (301) and the
  // hand's fade (64) and the frame before them; then the hold (501) and the
  // wordmark's fade (64) to a black screen: 1,075 frames.
  std::vector<size_t> intro_voices = t.Voice(kVoiceOutput, t.Exec("!kv.{0}"));
  ASSERT_GE(intro_voices.size(), 2u);
  EXPECT_EQ(intro_voices[1] - intro_voices[0], 1u + 16 + 128 + 301 + 64);
  ExpectPhase(t.FirstDac(black, intro_voices[1]) - intro_voices[0] + 1, 1075, "opening effects");

  // The first effect part: the picture drops in (913 frames, one display
  // start a frame), then the flash (97 steps) before the intro's loop is
  // broken.
  size_t drop_first = t.Exec("!kv.{1}");
  while (drop_first < t.frames.size() && t.frames[drop_first]->start == 0) ++drop_first;
  size_t flash_first = t.FirstDacChange(drop_first);
  ExpectPhase(flash_first - drop_first, 913, "drop-in");
  std::vector<size_t> first_part_break = t.Voice(kVoiceBreakLoop, t.Exec("!kv.{1}"));
  ASSERT_FALSE(first_part_break.empty());
  ExpectPhase(first_part_break[0] - flash_first + 1, 97, "colour flash");

  // The second effect part fades the title out (51 steps) and plays its
  // 773-frame opening before it breaks the loader's loop.
  std::vector<size_t> second_part_break = t.Voice(kVoiceBreakLoop, t.Exec("!kv.{2}"));
  ASSERT_FALSE(second_part_break.empty());
  ExpectPhase(second_part_break[0] - t.Exec("!kv.{2}"), 51 + 773, "title fade and water opening");

  // The final part fades the strip out over 102 retraces, then breaks the
  // loop and starts its opening's music.
  std::vector<size_t> final_break = t.Voice(kVoiceBreakLoop, t.Exec("!kv.{3}"));
  ASSERT_FALSE(final_break.empty());
  ExpectPhase(final_break[0] - t.Exec("!kv.{3}"), 102, "strip fade");

  // The closing run fades the title out: 51 steps of 2 levels, black once
  // the brightest component (63) has reached 0.
  ExpectPhase(t.FirstDac(black, t.Exec("!kv.{0}", 2)) - t.Exec("!kv.{0}", 2), 32, "title fade-out");
}

TEST_F(Show, TheScreenPassesFromProgramToProgram) {
  Timeline t(*run_);
  const uint32_t black = BlackDac();
  const uint32_t title = loadertest::DacCrc(loadertest::TitlePalette());

  // The intro's end zeroes video memory: the title's fade-in starts from a
  // black DAC, and the second part starts on the title at full colour.
  size_t intro_end = t.Exit("!kv.{0}");
  EXPECT_EQ(t.frames[t.FirstDac(black, intro_end)]->dac, black);
  EXPECT_LE(t.FirstDac(black, intro_end), intro_end + 2);
  size_t water = t.Exec("!kv.{2}");
  EXPECT_EQ(t.frames[water - 1]->dac, title);
  EXPECT_EQ(t.frames[water]->screen, t.frames[water - 1]->screen);

  // The strip screen stays as it is while the logo preparer draws off
  // screen, and the final part starts from it.
  size_t logo = t.Exec("!kv.{4}");
  size_t final_part = t.Exec("!kv.{3}");
  for (size_t i = logo - 1; i <= final_part + 1; ++i)
    EXPECT_EQ(t.frames[i]->screen, t.frames[logo - 1]->screen) << "frame " << i;

  // After the final part, the title again from a black DAC, at full colour
  // when the closing run starts.
  size_t final_end = t.Exit("!kv.{3}");
  EXPECT_LE(t.FirstDac(black, final_end), final_end + 2);
  size_t closing = t.Exec("!kv.{0}", 2);
  EXPECT_EQ(t.frames[closing - 1]->dac, title);
}

// Del released at one point of every program ends the show there through
// the loader's exit path.
TEST(ShowStopped, DelReleasedInEveryProgramEndsTheShow) {
  struct Case {
    const char* where;
    std::string keys;
    std::vector<std::string> execs;
    std::vector<std::pair<std::string, int>> exits;
  };
  const std::string space_before_logo =
      "@!kv.{1}+1500:Space+,@!kv.{1}+1505:Space-,@!kv.{2}+1500:Space+,@!kv.{2}+1505:Space-,";
  const Case cases[] = {
      {"the intro's opening", "@!kv.{0}+300:Del+,@!kv.{0}+302:Del-",
       {"!kv.{0}"},
       {{"!kv.{0}", 211}, {"!KV.EXE", 0}}},
      {"the first effect part's drop-in", "@!kv.{1}+400:Del+,@!kv.{1}+402:Del-",
       {"!kv.{0}", "!kv.{1}"},
       {{"!kv.{1}", 211}, {"!kv.{0}", 211}, {"!KV.EXE", 0}}},
      {"the second effect part", "@!kv.{1}+1500:Space+,@!kv.{1}+1505:Space-,@!kv.{2}+1200:Del+,@!kv.{2}+1202:Del-",
       {"!kv.{0}", "!kv.{1}", "!kv.{2}"},
       {{"!kv.{1}", 77}, {"!kv.{0}", 0}, {"!kv.{2}", 211}, {"!KV.EXE", 0}}},
      {"the logo preparer", space_before_logo + "@!kv.{4}+0:Del+,@!kv.{4}+1:Del-",
       {"!kv.{0}", "!kv.{1}", "!kv.{2}", "!kv.{4}"},
       {{"!kv.{1}", 77}, {"!kv.{0}", 0}, {"!kv.{2}", 77}, {"!kv.{4}", 211}, {"!KV.EXE", 0}}},
      {"the final part", space_before_logo + "@!kv.{3}+1500:Del+,@!kv.{3}+1502:Del-",
       {"!kv.{0}", "!kv.{1}", "!kv.{2}", "!kv.{4}", "!kv.{3}"},
       {{"!kv.{1}", 77}, {"!kv.{0}", 0}, {"!kv.{2}", 77}, {"!kv.{4}", 77}, {"!kv.{3}", 211}, {"!KV.EXE", 0}}},
      {"the closing picture",
       space_before_logo + "@!kv.{3}+2500:Space+,@!kv.{3}+2505:Space-,@!kv.{0}#2+400:Del+,@!kv.{0}#2+402:Del-",
       {"!kv.{0}", "!kv.{1}", "!kv.{2}", "!kv.{4}", "!kv.{3}", "!kv.{0}"},
       {{"!kv.{1}", 77}, {"!kv.{0}", 0}, {"!kv.{2}", 77}, {"!kv.{4}", 77}, {"!kv.{3}", 77}, {"!kv.{0}", 211},
        {"!KV.EXE", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ShowDrive drive(PartFiles::Show);
    ShowRun run = drive.Run("", {}, c.keys);
    EXPECT_EQ(run.Execs(), c.execs);
    EXPECT_EQ(Timeline(run).Exits(), c.exits);
    ExpectShowEnded(run);
  }
}

}  // namespace
