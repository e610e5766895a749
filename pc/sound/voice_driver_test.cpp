// The voice driver's calls, block walk and status word.
#include <gtest/gtest.h>

#include "pc/api/voice_driver_image.h"
#include "pc/sound/sound_test_support.h"

namespace pc::test {
namespace {

// --- Initialisation -----------------------------------------------------------

struct InitCase {
  bool present;
  // The jumpers the emulated card is built with; Init compares the program's settings with them.
  uint16_t card_port;
  uint8_t card_irq;
  uint16_t port, irq;  // as functions 1 and 2 set them
  uint16_t expected;
};

// Init checks the card, then the port, then the interrupt, and the first failure decides the
// answer. Port 0 with interrupt 0 therefore reports the port, and without a card the same settings
// report the missing card.
TEST(VoiceDriverInit, ResultByPortInterruptAndCard) {
  const InitCase cases[] = {
      {true, 0x220, 7, 0x220, 7, kInitReady},
      {true, 0x240, 5, 0x240, 5, kInitReady},
      {true, 0x220, 7, 0, 0, kInitPortFails},  // /NOSB
      {true, 0x220, 7, 0x240, 7, kInitPortFails},
      {true, 0x240, 5, 0x220, 7, kInitPortFails},
      {true, 0x220, 7, 0x220, 0, kInitIrqFails},
      {true, 0x220, 7, 0x220, 5, kInitIrqFails},
      {false, 0x220, 7, 0x220, 7, kInitNoCard},
      {false, 0x220, 7, 0, 0, kInitNoCard},
  };
  for (const InitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "card " << c.present << " " << std::hex << c.card_port << "/"
                                    << int(c.card_irq) << " set " << c.port << "/" << c.irq);
    Rig rig({c.present, c.card_port, c.card_irq});
    EXPECT_EQ(rig.Call(kVoiceFnSetPort, c.port), kVoiceDone);
    EXPECT_EQ(rig.Call(kVoiceFnSetIrq, c.irq), kVoiceDone);
    EXPECT_EQ(rig.Call(kVoiceFnInit), c.expected);
    // Only a ready driver takes the status word and plays.
    const uint16_t refused_or_done = c.expected == kInitReady ? kVoiceDone : kVoiceRefused;
    // 5A5Ah is neither the idle nor the playing value, so a refused call that still wrote the
    // status word would show.
    rig.memory.Put(kStatusPtr.Linear(), {0x5A, 0x5A});
    EXPECT_EQ(rig.Call(kVoiceFnSetStatus, 0, kStatusPtr), refused_or_done);
    EXPECT_EQ(rig.Play(Join({Level(156, 100, 200), Terminator()}), 0), refused_or_done);
    // A ready driver writes idle at function 5 and playing at function 6; a refused one leaves the
    // marker.
    EXPECT_EQ(rig.Status(), c.expected == kInitReady ? kStatusPlaying : 0x5A5A);
    EXPECT_EQ(rig.sound.Playing(), c.expected == kInitReady);
  }
}

// Functions 1 and 2 are not called, so Init tests the driver's own starting values, 220h and 7,
// against a default SoundConfig.
TEST(VoiceDriverInit, DefaultsAreTheCardsJumpers) {
  Rig rig;
  EXPECT_EQ(rig.Call(kVoiceFnInit), kInitReady);
}

// Functions 0 to 3 skip the initialised check, and the version needs no card either.
TEST(VoiceDriverInit, VersionAnswersBeforeInit) {
  Rig rig({false});
  EXPECT_EQ(rig.Call(kVoiceFnVersion), kDriverVersion);
}

// --- Refused calls -------------------------------------------------------------

TEST(VoiceDriverCalls, FunctionsFromFourRefusedBeforeInitAndDoNothing) {
  Rig rig;
  const auto voice = Join({Level(156, 100, 200), Terminator()});
  // A playable voice is in place, so a refusal of function 6 cannot be put down to bad data.
  rig.memory.Put(kVoicePtr.Linear(), voice);
  rig.memory.Put(kStatusPtr.Linear(), {0x5A, 0x5A});
  // Functions 7, 10, 11 and 13 are refused in either state, and 14 and up fall outside the
  // function range; the others here are refused only because Init has not run.
  const struct {
    uint16_t bx, ax;
    FarPtr p;
  } calls[] = {{4, 1, {}},         {5, 0, kStatusPtr}, {6, 0, kVoicePtr}, {7, 0, kVoicePtr},
               {8, 0, {}},         {9, 0, {}},         {10, 0, {}},       {11, 0, {}},
               {12, 1, {}},        {13, 0, {}},        {14, 0, {}},       {0xFFFF, 0, {}}};
  for (const auto& c : calls) {
    SCOPED_TRACE(c.bx);
    EXPECT_EQ(rig.Call(c.bx, c.ax, c.p), kVoiceRefused);
  }
  EXPECT_EQ(rig.memory.Word(kStatusPtr.Linear()), 0x5A5A);
  EXPECT_FALSE(rig.sound.Playing());
  EXPECT_EQ(rig.sound.NextEvent(), kNever);
}

TEST(VoiceDriverCalls, FourteenAndUpRefusedAfterInit) {
  Rig rig;
  // With the driver ready, the range check alone must refuse these numbers.
  ASSERT_EQ(rig.Ready(), kInitReady);
  for (uint16_t bx : {14, 15, 255, 0xFFFF}) EXPECT_EQ(rig.Call(bx), kVoiceRefused) << bx;
}

TEST(VoiceDriverCalls, OnlyAxChanges) {
  Rig rig;
  rig.Ready();
  rig.memory.Put(kVoicePtr.Linear(), Join({Level(156, 100, 200), Terminator()}));
  // Order matters: 9 uninitialises the driver, so it follows the functions that need it ready, and
  // 20 covers the refused path.
  for (uint16_t bx : {0, 1, 3, 4, 6, 8, 12, 9, 20}) {
    Regs r;
    // Function 1 stores this AX as the port, so it has to be 220h for the Init that follows to
    // succeed.
    r.ax = 0x220;
    r.bx = bx;
    r.cx = 0x1111;
    r.dx = 0x2222;
    r.si = 0x3333;
    r.di = kVoicePtr.off;
    r.ds = 0x4444;
    r.es = kVoicePtr.seg;
    r.flags = 0x0202;
    const Regs before = r;
    rig.sound.DriverCall(r, 0);
    EXPECT_EQ(r.bx, before.bx);
    EXPECT_EQ(r.cx, before.cx);
    EXPECT_EQ(r.dx, before.dx);
    EXPECT_EQ(r.si, before.si);
    EXPECT_EQ(r.di, before.di);
    EXPECT_EQ(r.ds, before.ds);
    EXPECT_EQ(r.es, before.es);
    EXPECT_EQ(r.flags, before.flags);
  }
}

TEST(VoiceDriverCalls, TerminateUninitialises) {
  Rig rig;
  rig.Ready();
  rig.Play(Join({Level(156, 1000, 200), Terminator()}), 0);
  // The voice would last 1,000 * 100 us = 100 ms, so a call at 10 ms cuts it short.
  EXPECT_EQ(rig.Call(kVoiceFnTerminate, 0, {}, 10 * kMs), kVoiceDone);
  EXPECT_EQ(rig.Status(), kStatusIdle);  // the output stopped with it
  EXPECT_FALSE(rig.sound.Playing());
  EXPECT_EQ(rig.Call(kVoiceFnOutput, 0, kVoicePtr, 20 * kMs), kVoiceRefused);
  EXPECT_EQ(rig.Call(kVoiceFnInit, 0, {}, 30 * kMs), kInitReady);
  EXPECT_EQ(rig.Call(kVoiceFnOutput, 0, kVoicePtr, 30 * kMs), kVoiceDone);
  // Terminate keeps the status address, so the word rises again after the new Init without another
  // function 5.
  EXPECT_EQ(rig.Status(), kStatusPlaying);
}

// --- The status word's fall ----------------------------------------------------

struct FallCase {
  uint8_t time_constant;
  uint32_t samples;
  Nanos start;
};

// Checks the fall to the nanosecond: still playing at fall - 1, idle at fall. The odd start times
// would expose rounding to a sample or millisecond grid.
void CheckFall(bool with_sink) {
  const FallCase cases[] = {
      {131, 11761, 0},           {145, 1000, 123456789},  {151, 6674, 1},
      {156, 6674, 14268422},     {131, 1, 5},             {145, 65000, 1000000000},
      {151, 333, 987654321},     {156, 1, 0},
  };
  for (const FallCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "tc " << int(c.time_constant) << " n " << c.samples);
    Rig rig({}, with_sink);
    rig.Ready(0);
    // For time constant 131 and 11,761 samples from 0: 11,761 * 125 us = 1,470,125,000 ns.
    const Nanos fall = c.start + Nanos(c.samples) * (256 - c.time_constant) * 1000;
    rig.memory.Put(kVoicePtr.Linear(), Join({Level(c.time_constant, c.samples, 140), Terminator()}));
    rig.sound.AdvanceTo(c.start);
    EXPECT_EQ(rig.Call(kVoiceFnOutput, 0, kVoicePtr, c.start), kVoiceDone);
    EXPECT_EQ(rig.Status(), kStatusPlaying);
    EXPECT_EQ(rig.sound.NextEvent(), fall);
    rig.sound.AdvanceTo(fall - 1);
    EXPECT_EQ(rig.Status(), kStatusPlaying);
    EXPECT_TRUE(rig.sound.Playing());
    rig.sound.AdvanceTo(fall);
    EXPECT_EQ(rig.Status(), kStatusIdle);
    EXPECT_FALSE(rig.sound.Playing());
    EXPECT_EQ(rig.sound.NextEvent(), kNever);
  }
}

// Without a sink the block ends alone drive the status word, as no samples are read.
TEST(VoiceStatus, FallsWhenTheLastSampleHasPlayed) { CheckFall(false); }
// With a sink the samples are read and reach the DAC, which must not move the block ends.
TEST(VoiceStatus, FallsAtTheSameTimeWithSound) { CheckFall(true); }

TEST(VoiceStatus, FallsAtTheEndOfAllBlocksWhenAdvancedAtOnce) {
  Rig rig;
  rig.Ready();
  // The blocks last 1 ms, 2.5 ms and 0.333 ms, 3.833 ms together, so the single advance to 10 ms
  // has to walk through all three.
  rig.Play(Join({Level(156, 10, 1), Level(131, 20, 2), Level(145, 3, 3), Terminator()}), 7);
  rig.sound.AdvanceTo(10 * kMs);
  EXPECT_EQ(rig.Status(), kStatusIdle);
  rig.Play(Join({Level(156, 10, 1), Level(131, 20, 2), Level(145, 3, 3), Terminator()}), 10 * kMs);
  // NextEvent reports the end of the current block, not of the voice: first 11 ms, then 13.5 ms
  // once the second block has started.
  EXPECT_EQ(rig.sound.NextEvent(), 10 * kMs + 10 * 100000);
  rig.sound.AdvanceTo(10 * kMs + 10 * 100000);
  EXPECT_EQ(rig.sound.NextEvent(), 10 * kMs + 10 * 100000 + 20 * 125000);
  rig.sound.AdvanceTo(kNever - 1);
  EXPECT_EQ(rig.Status(), kStatusIdle);
}

TEST(VoiceStatus, SetStatusWhilePlayingMarksTheNewWord) {
  Rig rig;
  rig.Ready();
  rig.Play(Join({Level(156, 100, 200), Terminator()}), 0);
  const FarPtr other{0x1100, 0x0002};
  // Function 5 writes the present state at once, so a word set in mid-voice reads playing without
  // waiting for the next change. From then on only the new word is updated.
  EXPECT_EQ(rig.Call(kVoiceFnSetStatus, 0, other, 1000), kVoiceDone);
  EXPECT_EQ(rig.memory.Word(other.Linear()), kStatusPlaying);
  rig.sound.AdvanceTo(10 * kMs);
  EXPECT_EQ(rig.memory.Word(other.Linear()), kStatusIdle);
}

// --- Repeat loops ---------------------------------------------------------------

TEST(VoiceLoop, CountNPlaysNPlusOneTimes) {
  for (uint16_t count : {0, 1, 2, 9}) {
    SCOPED_TRACE(count);
    Rig rig;
    rig.Ready();
    rig.Play(Join({Repeat(count), Level(156, 50, 200), EndRepeat(), Terminator()}), 1000);
    // The count is the number of passes after the first: count 2 gives 3 * 50 * 100 us = 15 ms
    // from the start at 1,000 ns.
    const Nanos fall = 1000 + Nanos(count + 1) * 50 * 100000;
    rig.sound.AdvanceTo(fall - 1);
    EXPECT_EQ(rig.Status(), kStatusPlaying);
    rig.sound.AdvanceTo(fall);
    EXPECT_EQ(rig.Status(), kStatusIdle);
  }
}

// One way to leave an endless loop: a nonzero AX cuts the playing block, zero lets the current
// pass finish.
struct BreakCase {
  const char* name;
  uint16_t ax;
  std::vector<uint8_t> after;  // the blocks after VocEndRepeat
  Nanos fall;                  // relative to the start
};

TEST(VoiceLoop, EndlessLoopBrokenByFunction12) {
  // Passes of 1,000 samples at 10 kHz: 100 ms; the break comes 1,050 ms in.
  const Nanos pass = 100 * kMs, at = 1050 * kMs;
  // The falls come to 1,050, 1,060, 1,100 and 1,110 ms after the start; the extra block adds 80 *
  // 125 us = 10 ms.
  const BreakCase cases[] = {
      {"at once", 1, Terminator(), at},
      {"at once, then a block", 1, Join({Level(131, 80, 90), Terminator()}), at + 80 * 125000},
      {"end of pass", 0, Terminator(), 11 * pass},
      {"end of pass, then a block", 0, Join({Level(131, 80, 90), Terminator()}),
       11 * pass + 80 * 125000},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig({}, true);
    rig.Ready();
    const Nanos start = 3 * kMs;
    rig.Play(Join({Repeat(kVocEndlessRepeat), Level(156, 1000, 200), EndRepeat(), c.after}), start);
    rig.sound.AdvanceTo(start + at);
    EXPECT_EQ(rig.Status(), kStatusPlaying);
    // At 1,050 ms the eleventh pass is half played, so the next block end is at 1,100 ms.
    EXPECT_EQ(rig.sound.NextEvent(), start + 11 * pass);
    EXPECT_EQ(rig.Call(kVoiceFnBreakLoop, c.ax, {}, start + at), kVoiceDone);
    // With only a terminator after the loop, the output ends inside the break call itself, with no
    // further advance.
    if (c.fall == at) {
      EXPECT_EQ(rig.Status(), kStatusIdle);
      EXPECT_FALSE(rig.sound.Playing());
    } else {
      rig.sound.AdvanceTo(start + c.fall - 1);
      EXPECT_EQ(rig.Status(), kStatusPlaying);
      rig.sound.AdvanceTo(start + c.fall);
      EXPECT_EQ(rig.Status(), kStatusIdle);
    }
    // By 2,000 ms the voice is over, so there is no loop left to break.
    EXPECT_EQ(rig.Call(kVoiceFnBreakLoop, 1, {}, start + 2000 * kMs), kBreakNoLoop);
  }
}

TEST(VoiceLoop, EndlessLoopPlaysOnWithoutABreak) {
  Rig rig;
  rig.Ready();
  rig.Play(Join({Repeat(kVocEndlessRepeat), Level(131, 11761, 200), EndRepeat(), Terminator()}), 0);
  const Nanos pass = 11761 * 125000ull;
  // One nanosecond into pass 101, reached in a single advance that has to jump back 100 times.
  rig.sound.AdvanceTo(100 * pass + 1);
  EXPECT_EQ(rig.Status(), kStatusPlaying);
  EXPECT_EQ(rig.sound.NextEvent(), 101 * pass);
}

// Covers both ways to have no loop: nothing playing at all, and a plain voice playing outside a
// repeat.
TEST(VoiceLoop, BreakWithoutLoopDoesNothing) {
  Rig rig;
  rig.Ready();
  EXPECT_EQ(rig.Call(kVoiceFnBreakLoop, 1), kBreakNoLoop);
  rig.Play(Join({Level(156, 100, 200), Terminator()}), 0);
  EXPECT_EQ(rig.Call(kVoiceFnBreakLoop, 1, {}, 1000), kBreakNoLoop);
  // The end is still at 10 ms, so the refused break cut nothing.
  EXPECT_EQ(rig.sound.NextEvent(), 100 * 100000u);
}

// --- Stop and restart -------------------------------------------------------------

TEST(VoiceOutput, StopEndsAtOnce) {
  Rig rig;
  rig.Ready();
  rig.Play(Join({Repeat(kVocEndlessRepeat), Level(156, 1000, 200), EndRepeat(), Terminator()}), 0);
  rig.sound.AdvanceTo(250 * kMs);
  // An endless loop has no end of its own, so the fall can only come from this call, made in the
  // middle of a pass.
  EXPECT_EQ(rig.Call(kVoiceFnStop, 0, {}, 250 * kMs + 7), kVoiceDone);
  EXPECT_EQ(rig.Status(), kStatusIdle);
  EXPECT_FALSE(rig.sound.Playing());
  EXPECT_EQ(rig.sound.NextEvent(), kNever);
  // Stopping with nothing playing is not an error: it answers done and leaves the word idle.
  EXPECT_EQ(rig.Call(kVoiceFnStop, 0, {}, 300 * kMs), kVoiceDone);
  EXPECT_EQ(rig.Status(), kStatusIdle);
}

TEST(VoiceOutput, OutputWhilePlayingStartsTheNewVoice) {
  Rig rig;
  rig.Ready();
  rig.Play(Join({Level(156, 5000, 200), Terminator()}), 0);  // would end at 500 ms
  const FarPtr second{0x3000, 0};
  rig.memory.Put(second.Linear(), Join({Level(131, 100, 90), Terminator()}));
  rig.sound.AdvanceTo(490 * kMs);
  // The new voice replaces the old one without the status dropping in between, and its end counts
  // from the call: 490 + 12.5 = 502.5 ms.
  EXPECT_EQ(rig.Call(kVoiceFnOutput, 0, second, 490 * kMs), kVoiceDone);
  EXPECT_EQ(rig.Status(), kStatusPlaying);
  EXPECT_EQ(rig.sound.NextEvent(), 490 * kMs + 100 * 125000);
  // The first voice would have ended here; its old end must not pull the status down.
  rig.sound.AdvanceTo(500 * kMs);
  EXPECT_EQ(rig.Status(), kStatusPlaying);
  rig.sound.AdvanceTo(490 * kMs + 100 * 125000);
  EXPECT_EQ(rig.Status(), kStatusIdle);
}

// --- Bad data -----------------------------------------------------------------------

struct BadCase {
  // A fall of 0 means the output ends inside the output call; other values give the end of the
  // good block that still plays.
  const char* name;
  uint32_t at;  // linear address of the data
  std::vector<uint8_t> data;
  Nanos fall;  // from the start
};

TEST(VoiceOutput, BadBlocksEndTheOutputCleanly) {
  const uint32_t end = 640 * 1024;
  const uint32_t at = kVoicePtr.Linear();
  std::vector<uint8_t> deep;
  // Nine nested repeats: the ninth finds all eight loop slots taken and ends the output before the
  // sound block is reached.
  for (int i = 0; i < kMaxRepeatDepth + 1; ++i) deep = Join({deep, Repeat(1)});
  // The memory-end cases turn on exact sizes. Ten samples take 4 + 2 + 10 = 16 bytes, so from end
  // - 16 the block just fits and plays, and the output ends when the next header would lie past
  // the end. The empty loops end at once because a pass that starts no samples leaves its loop.
  const BadCase cases[] = {
      {"unknown type", at, Join({Header(2, 3), {1, 2, 3}, Level(156, 10, 1), Terminator()}), 0},
      {"marker type", at, Join({Header(4, 2), {1, 0}, Terminator()}), 0},
      {"pack byte 1", at, Join({SoundData(156, {1, 2, 3}, 1), Terminator()}), 0},
      {"sound data too short", at, Join({Header(1, 1), {156}, Terminator()}), 0},
      {"repeat too short", at, Join({Header(6, 1), {1}, Terminator()}), 0},
      {"good, then unknown", at, Join({Level(156, 10, 1), Header(9, 0), Terminator()}), 10 * 100000},
      {"body past memory end", end - 10, Level(156, 100, 1), 0},
      {"header past memory end", end - 3, {1, 0xFF, 0xFF}, 0},
      {"type byte is the last", end - 1, {1}, 0},
      {"good block ends at memory end", end - 16, Level(156, 10, 1), 10 * 100000},
      {"repeats nested too deep", at, Join({deep, Level(156, 10, 1), Terminator()}), 0},
      {"endless loop of nothing", at, Join({Repeat(kVocEndlessRepeat), EndRepeat(), Terminator()}), 0},
      {"endless loop of empty blocks", at,
       Join({Repeat(kVocEndlessRepeat), Level(156, 0, 1), EndRepeat(), Terminator()}), 0},
      {"end repeat without repeat", at, Join({EndRepeat(), Level(156, 10, 1), Terminator()}),
       10 * 100000},
  };
  // Samples are read only when a sink is present, so the second round also covers reads of sample
  // data.
  for (bool with_sink : {false, true}) {
    for (const BadCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (with_sink ? " (sound)" : ""));
      Rig rig({}, with_sink);
      rig.Ready();
      // The low four bits become the offset: end - 10 is 9FFF6h, or 9FFFh:0006h.
      const FarPtr p{uint16_t(c.at >> 4), uint16_t(c.at & 15)};
      EXPECT_EQ(rig.Play(c.data, 1000, p), kVoiceDone);
      if (c.fall == 0) {
        EXPECT_EQ(rig.Status(), kStatusIdle);
        EXPECT_FALSE(rig.sound.Playing());
      } else {
        EXPECT_EQ(rig.sound.NextEvent(), 1000 + c.fall);
      }
      // For the good blocks this stops 1,000 ns before the fall at 1,001,000 ns; the next advance
      // reaches it.
      rig.sound.AdvanceTo(kMs);
      rig.sound.AdvanceTo(1000 + c.fall);
      rig.sound.Finish(100 * kMs);
      EXPECT_EQ(rig.Status(), kStatusIdle);
      // Bad lengths must be caught before the read, not after it, so the count stays at zero even
      // where a header or body crosses the end.
      EXPECT_EQ(rig.memory.reads_outside, 0u);
    }
  }
}

// --- The driver image -----------------------------------------------------------------

TEST(DriverImage, HeaderNamesTheDriver) {
  FakeMemory memory;
  const uint32_t at = 0x3000 << 4;
  std::vector<uint8_t> image(kDriverImageSize, 0);
  std::copy(std::begin(kDriverHeader), std::end(kDriverHeader), image.begin());
  memory.Put(at, image);
  EXPECT_TRUE(SoundSystem::IsDriverImage(memory, at));
  // The header has to begin exactly at the address given; one byte off does not match.
  EXPECT_FALSE(SoundSystem::IsDriverImage(memory, at + 1));
  EXPECT_FALSE(SoundSystem::IsDriverImage(memory, 0));
  // A single changed bit is enough to fail, since each header byte is compared.
  memory.bytes[at + 12] ^= 1;  // "1.00" becomes "1.10"
  EXPECT_FALSE(SoundSystem::IsDriverImage(memory, at));
  // Only eight header bytes fit below 1 MB, so the range check refuses before any byte is read;
  // FakeMemory would otherwise wrap to address 0.
  memory.Put(0x100000 - 8, std::vector<uint8_t>(kDriverHeader, kDriverHeader + 8));
  EXPECT_FALSE(SoundSystem::IsDriverImage(memory, 0x100000 - 8));
}

}  // namespace
}  // namespace pc::test
