// The start-up check: the refusal word for word in both wordings, its exit
// codes on a full disk, the tests that refuse, and the pointers it copies.
#include "kit/startup_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "kit/mailbox.h"
#include "kit/test_program.h"
#include "pc/bios/bios.h"
#include "kit/vga_registers.h"
#include "pc/rt/dos.h"

namespace {

const std::string kWithThen =
    "\r\n\r\n"
    "Sorry Dude!\r\n"
    "this file must be loaded by the original loader: !KV.EXE\r\n"
    "it seems you tried to call this file directly, but as a matter of fact\r\n"
    "this won't work! If this error occurs altough you used the loader then\r\n"
    "please get in touch with ZELKO (address available by /? in the loader!)\r\n"
    "\r\n";
const std::string kWithoutThen =
    "\r\n\r\n"
    "Sorry Dude!\r\n"
    "this file must be loaded by the original loader: !KV.EXE\r\n"
    "it seems you tried to call this file directly, but as a matter of fact\r\n"
    "this won't work! If this error occurs altough you used the loader\r\n"
    "please get in touch with ZELKO (address available by /? in the loader!)\r\n"
    "\r\n";

// What one run of the check left behind: exit code, console text and whether the program got past
// the check.
struct Outcome {
  int code = -1;
  std::string out;
  bool passed = false;  // CheckMailbox returned
};

enum class Stdout { kCaptured, kFullDisk };

// Runs setup and then CheckMailbox as one program. A refusal halts the program inside
// CheckMailbox, so passed stays false. A test that wants to look at the machine afterwards passes
// its own; otherwise a fresh one is used.
Outcome Check(NotLoadedVariant variant, const std::function<void(pc::Machine&)>& setup,
              Stdout stdout_to = Stdout::kCaptured, pc::Machine* machine = nullptr) {
  pc::Machine own(pc::MachineOptions{});
  pc::Machine& m = machine ? *machine : own;
  Outcome o;
  auto body = [&] {
    setup(m);
    CheckMailbox(variant);
    o.passed = true;
  };
  // A console that takes nothing stands for a full disk.
  struct FullConsole final : pc::ConsoleOutput {
    size_t Write(const char*, size_t) override { return 0; }
  } full;
  pc::StringConsole captured;
  // The cast gives both branches a common pointer type, which two unrelated derived classes do not
  // have.
  m.SetConsoleOutput(stdout_to == Stdout::kCaptured ? static_cast<pc::ConsoleOutput*>(&captured)
                                                    : &full);
  o.code = RunProgram(m, body);
  o.out = captured.text;
  // Both consoles are locals of this function, while the caller's machine may outlive it, so the
  // machine must let go of them.
  m.SetConsoleOutput(nullptr);
  return o;
}

void SetMode13(pc::Machine&) {
  dos::Regs r;
  r.ax = 0x0013;
  dos::intr(0x10, r);
}

// The marker has to be written after the mode set, which clears video memory.
std::function<void(pc::Machine&)> Mode13WithMarker(uint8_t marker) {
  return [marker](pc::Machine& m) {
    SetMode13(m);
    WriteRunMarker(marker);
  };
}

TEST(ReportNotLoaded, WordingAndWriteErrorPerProgram) {
  struct Case {
    const char* program;
    NotLoadedVariant variant;
    const std::string& message;
    int full_disk_code;
  } cases[] = {
      {"intro and outro", IntroNotLoaded, kWithThen, 101},
      {"first effect part", FirstPartNotLoaded, kWithThen, 0},
      {"second effect part", SecondPartNotLoaded, kWithoutThen, 101},
      {"logo preparer", LogoPrepNotLoaded, kWithThen, 101},
      {"final part", FinalPartNotLoaded, kWithThen, 0},
  };
  for (const Case& c : cases) {
    // With an empty setup the machine is still in text mode, so it is the mode test that refuses
    // here.
    Outcome o = Check(c.variant, [](pc::Machine&) {});
    EXPECT_EQ(o.out, c.message) << c.program;
    EXPECT_EQ(o.code, 0) << c.program;
    EXPECT_FALSE(o.passed);
    // The same refusal with a failing write: the exit code is now 101 or 0, depending on the
    // variant's write_error_is_exit_code.
    EXPECT_EQ(Check(c.variant, [](pc::Machine&) {}, Stdout::kFullDisk).code, c.full_disk_code)
        << c.program;
  }
}

TEST(CheckMailbox, FromThePromptChangesNothingOnScreen) {
  pc::Machine m(pc::MachineOptions{});
  pc::TextScreen before;
  // The screen is read inside the running program, just before the check. The refusal goes to the
  // captured console, so the cells must come out equal.
  Outcome o = Check(SecondPartNotLoaded, [&](pc::Machine& mm) { before = mm.ReadTextScreen(); },
                    Stdout::kCaptured, &m);
  pc::TextScreen after = m.ReadTextScreen();
  EXPECT_EQ(o.out, kWithoutThen);
  EXPECT_EQ(m.bios().Mode(), 0x03);
  EXPECT_EQ(after.cells, before.cells);
}

// Stands in for the BIOS video interrupt and answers just the mode query; other functions pass
// through with nothing done.
void ReportMode93(pc::Regs& r) {
  if (r.ah() == 0x0F) r.set_al(0x93);
}

// Each case starts in mode 13h and gets one thing wrong, so the refusal can be traced to that.
TEST(CheckMailbox, Refusals) {
  struct Case {
    const char* name;
    std::function<void(pc::Machine&)> setup;
  } cases[] = {
      {"marker 0", Mode13WithMarker(0)},
      {"closing run marker", Mode13WithMarker(ClosingRunMarker)},
      {"marker FFh", Mode13WithMarker(0xFF)},
      {"mode 93h", [](pc::Machine& m) {
         Mode13WithMarker(NormalRunMarker)(m);
         // The handler goes in last, because it would swallow the mode set made by the line
         // before.
         dos::SetIntVec(0x10, dos::RegisterHandler(&ReportMode93));
       }},
  };
  for (const Case& c : cases) {
    Outcome o = Check(FirstPartNotLoaded, c.setup);
    EXPECT_FALSE(o.passed) << c.name;
    EXPECT_EQ(o.out, kWithThen) << c.name;
    EXPECT_EQ(o.code, 0) << c.name;
  }
}

TEST(CheckMailbox, CopiesThePointersWhateverTheyHold) {
  Outcome o = Check(SecondPartNotLoaded, [](pc::Machine& m) {
    Mode13WithMarker(NormalRunMarker)(m);
    const uint8_t status[4] = {0x12, 0x34, 0x01, 0x6A};
    // The status bytes are poked one by one, so the expected 1234:016A does not depend on
    // WriteMailboxPtr.
    for (int i = 0; i < 4; ++i) m.Poke(0xAFFF4 + uint32_t(i), status[i]);
    WriteMailboxPtr(Mailbox::VoiceDriverPtr, {0xBEEF, 0x0000});
    // The three pointers are globals that keep their values between tests; FFFF:FFFF shows up any
    // that the check fails to copy. PalettePtr then comes out as 0:0, since its field is still
    // clear from the mode set.
    VoiceDriverPtr = VoiceStatusPtr = PalettePtr = {0xFFFF, 0xFFFF};
  });
  EXPECT_TRUE(o.passed);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(VoiceDriverPtr, (pc::FarPtr{0xBEEF, 0x0000}));
  EXPECT_EQ(VoiceStatusPtr, (pc::FarPtr{0x1234, 0x016A}));
  EXPECT_EQ(PalettePtr, (pc::FarPtr{0, 0}));
}

TEST(CheckMailbox, ReadsThroughThePlaneTheCallerLeft) {
  // Unchained, writes and reads on plane 3 only, as the intro program
  // leaves them for the first effect part.
  pc::Machine m(pc::MachineOptions{});
  Outcome o = Check(FirstPartNotLoaded, [](pc::Machine& mm) {
    SetMode13(mm);
    WriteSequencer(0x04, 0x06);
    WriteSequencer(0x02, 0x08);
    // Reads must select the plane that the writes went to. On plane 0 the marker would read as 0
    // and the check would refuse.
    WriteGraphicsController(0x04, 0x03);
    WriteMailboxPtr(Mailbox::PalettePtr, {0x2345, 0x0010});
    WriteRunMarker(NormalRunMarker);
  }, Stdout::kCaptured, &m);
  EXPECT_TRUE(o.passed);
  EXPECT_EQ(PalettePtr, (pc::FarPtr{0x2345, 0x0010}));
  // Plane 0 still holds 0 at the marker's offset, which proves that the marker went to plane 3
  // alone. The next line shows that the check left the read plane as it found it.
  EXPECT_EQ(m.vga().Plane(0, 0xFFFF), 0);
  EXPECT_EQ(m.vga().GraphicsController(0x04), 0x03);
}

}  // namespace
