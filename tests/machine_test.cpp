// The machine with program files: Exec and its errors, return codes, the
// vectors DOS puts back, fresh globals, the console, the processor check,
// retrace timing and a drawn picture in an unchained split-screen layout.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/cp437.h"
#include "host/key_script.h"
#include "pc/core/exit_events.h"
#include "pc/core/machine.h"
#include "pc/rt/dos.h"
#include "pc/rt/program.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int code;
  std::string out;
};

Result RunProbe(const std::string& tail, pc::MachineOptions o = {},
                const std::vector<host::KeyEvent>& keys = {}) {
  if (o.drive.empty()) o.drive = KV_TEST_PROGRAMS;
  pc::Machine m(o);
  pc::StringConsole console;
  m.SetConsoleOutput(&console);
  host::KeyScript script(m, keys);
  int code = m.Run("PROBE.EXE", " " + tail);
  return Result{code, console.text};
}

// A scratch DOS directory holding a copy of the probe.
struct Drive {
  fs::path dir;
  Drive() {
    dir = fs::temp_directory_path() / ("kv-drive-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(counter++));
    fs::create_directories(dir);
    fs::copy_file(fs::path(KV_TEST_PROGRAMS) / "PROBE.EXE", dir / "PROBE.EXE");
  }
  ~Drive() { fs::remove_all(dir); }
  pc::MachineOptions options() const {
    pc::MachineOptions o;
    o.drive = dir.string();
    return o;
  }
  static inline int counter = 0;
};

TEST(Exec, ReturnCodes) {
  for (int code : {0, 77, 211}) {
    EXPECT_EQ(RunProbe("exit " + std::to_string(code)).code, code);
    char want[32];
    std::snprintf(want, sizeof want, "return %04X\r\n", code);
    EXPECT_EQ(RunProbe("exec PROBE.EXE exit " + std::to_string(code)).out, want);
  }
  // A program that returns from its main ends with 0; names match in any case.
  EXPECT_EQ(RunProbe("exec probe.exe").out, "return 0000\r\n");
}

TEST(Exec, Errors) {
  Drive drive;
  std::ofstream(drive.dir / "TEXT.EXE") << "not a program\n";
  fs::copy_file(drive.dir / "PROBE.EXE", drive.dir / "LOCKED.EXE");
  ::chmod((drive.dir / "LOCKED.EXE").c_str(), 0);
  struct Case {
    std::string tail;
    uint32_t memory_kb;
    std::string want;
  } cases[] = {
      {"exec MISSING.EXE", 640, "error 2\r\n"},
      {"exec LOCKED.EXE", 640, "error 5\r\n"},
      {"exec TEXT.EXE", 640, "error 11\r\n"},
      {"exec PROBE.EXE", 40, "error 8\r\n"},
  };
  for (const Case& c : cases) {
    pc::MachineOptions o = drive.options();
    o.memory_kb = c.memory_kb;
    // In 40 KB the parent fits and a second copy does not.
    EXPECT_EQ(RunProbe(c.tail, o).out, c.want) << c.tail;
  }
}

TEST(Exec, VectorsComeBackFromThePsp) {
  pc::MachineOptions o;
  o.drive = KV_TEST_PROGRAMS;
  pc::Machine m(o);
  m.Run("PROBE.EXE", " exec PROBE.EXE hook");
  auto vec = [&](int n) { return m.Peek(n * 4 + 2) | (m.Peek(n * 4 + 3) << 8); };
  EXPECT_EQ(vec(0x23), 0xF000);
  EXPECT_EQ(vec(0x24), 0xF000);
  // DOS does not put back other vectors; calling the ended handler is harmless.
  pc::Regs r;
  m.Interrupt(0x60, r);
}

TEST(Exec, GlobalsAreFreshOnEveryRun) {
  EXPECT_EQ(RunProbe("twice PROBE.EXE counter").out,
            "counter 1\r\nreturn 0000\r\ncounter 1\r\nreturn 0000\r\n");
}

TEST(Cpu, FlagsBits12To15) {
  struct Case {
    pc::Cpu cpu;
    const char* want;
  } cases[] = {{pc::Cpu::k8086, "flags F000\r\n"},
               {pc::Cpu::k80186, "flags F000\r\n"},
               {pc::Cpu::k80286, "flags 0000\r\n"},
               {pc::Cpu::k80386, "flags 0000\r\n"}};
  for (const Case& c : cases) {
    pc::MachineOptions o;
    o.cpu = c.cpu;
    EXPECT_EQ(RunProbe("flags", o).out, c.want);
  }
}

TEST(Console, WritesWrapsAndScrolls) {
  pc::MachineOptions o;
  o.drive = KV_TEST_PROGRAMS;
  pc::Machine m(o);
  m.Run("PROBE.EXE", " console");
  pc::TextScreen screen = m.ReadTextScreen();
  // "last" on row 25 and its line end scrolled the screen by one row.
  std::string lines = host::TextScreenLines(screen.cells.data());
  std::string want = "\n" + std::string(77, ' ') + "abc\nd\n" + std::string(20, '\n') + "last\n";
  EXPECT_EQ(lines, want);
  EXPECT_EQ(screen.Attribute(0, 0), 0x07);  // the attribute found at the cursor
}

// --- Retrace timing, with program code run directly on the machine ---

pc::Machine* g_machine = nullptr;
uint64_t g_frames[4];

void WaitOn() {
  while (!(dos::inportb(0x3DA) & 8)) {
  }
}
void WaitOff() {
  while (dos::inportb(0x3DA) & 8) {
  }
}

void RetraceProgram() {
  // The machine starts inside the retrace of frame 0: a wait for the
  // retrace returns at once.
  WaitOn();
  g_frames[0] = g_machine->Frame();
  for (int i = 0; i < 5; ++i) {
    WaitOff();
    WaitOn();
  }
  g_frames[1] = g_machine->Frame();
  // Inside a retrace, waiting for its end and the next start is one frame.
  WaitOff();
  WaitOn();
  g_frames[2] = g_machine->Frame();
}

TEST(Retrace, WaitsCountFrames) {
  pc::Machine m(pc::MachineOptions{});
  g_machine = &m;
  m.RunDescribed(dos::rt::Describe("RETRACE", 1024, 1024, &RetraceProgram), "");
  EXPECT_EQ(g_frames[0], 0u);
  EXPECT_EQ(g_frames[1], 5u);
  EXPECT_EQ(g_frames[2], 6u);
  EXPECT_LT(m.Now(), 6 * pc::kFrame + 2 * pc::kScanLine);
}

TEST(Machine, MaxFramesStops) {
  pc::MachineOptions o;
  o.max_frames = 3;
  pc::Machine m(o);
  g_machine = &m;
  try {
    m.RunDescribed(dos::rt::Describe("RETRACE", 1024, 1024, &RetraceProgram), "");
    FAIL() << "expected a stop";
  } catch (const pc::MachineStop& stop) {
    EXPECT_EQ(stop.status, 124);
    EXPECT_EQ(m.Frame(), 3u);
  }
}

// --- A drawn picture, unchained with a split screen ---

TEST(Picture, UnchainedSplitScreen) {
  pc::MachineOptions o;
  o.drive = KV_TEST_PROGRAMS;
  pc::Machine m(o);
  m.Run("PROBE.EXE", " draw");
  std::vector<uint8_t> rgb(320 * 200 * 3);
  m.ScanOut(rgb.data());
  auto colour = [&](int x, int y) {
    int i = (y * 320 + x) * 3;
    return (rgb[size_t(i)] << 16) | (rgb[size_t(i + 1)] << 8) | rgb[size_t(i + 2)];
  };
  auto dac = [&](int c) {
    auto six = [](int v) { return (v << 2) | (v >> 4); };
    return (six(c / 4) << 16) | (six((c / 2) % 64) << 8) | six(63 - c / 4);
  };
  // Upper screen: video row 100 on; split area: video row 0 on.
  EXPECT_EQ(colour(0, 0), dac(100 & 255));
  EXPECT_EQ(colour(5, 10), dac((4 * 1 + 1 + 110) & 255));
  EXPECT_EQ(colour(0, 127), dac(227));
  EXPECT_EQ(colour(0, 128), dac(0));
  EXPECT_EQ(colour(7, 199), dac((4 * 1 + 3 + 71) & 255));
  EXPECT_EQ(pc::Crc32(rgb.data(), rgb.size()), 3073567850u) << "frame CRC (looked at as a PNG)";
}

}  // namespace

namespace {

TEST(CriticalError, RetriedByTheProgramsHandler) {
  pc::MachineOptions o;
  o.fault_drive_not_ready = 2;
  EXPECT_EQ(RunProbe("retry PROBE.EXE exit 5", o).out, "return 0005\r\ncritical 2\r\n");
  // Without a handler of its own the call fails (DOS error 83).
  o.fault_drive_not_ready = 1;
  EXPECT_EQ(RunProbe("exec PROBE.EXE", o).out, "error 83\r\n");
}

TEST(Keys, ScriptedKeysReachPort60) {
  // Press and release of Space, then the grey Del: E0h first and its code
  // 1 ms later, so a read right at the retrace start still finds E0h.
  std::vector<host::KeyEvent> keys;
  std::string error;
  ASSERT_TRUE(host::ParseKeyScript("2:Space+,3:Space-,5:Del+,6:Del-", keys, error)) << error;
  EXPECT_EQ(RunProbe("keys 7", {}, keys).out, "00 39 B9 B9 E0 E0 D3 \r\n");
}

}  // namespace

namespace {

// A front end whose user closes the window at a given frame.
class ClosingFrontend : public pc::Frontend {
 public:
  explicit ClosingFrontend(uint64_t frame) : frame_(frame) {}
  pc::Machine* machine = nullptr;
  bool WantsFrames() const override { return true; }
  bool WantsAudio() const override { return false; }
  void OnFrame(const pc::DisplayFrame& f) override {
    if (f.number == frame_) machine->RequestClose();
  }
  void OnAudio(const int16_t*, size_t) override {}
  pc::Nanos Idle(pc::Nanos, pc::Nanos target) override { return target; }

 private:
  uint64_t frame_;
};

TEST(Close, SendsDelReleaseThenStopsAfterTwoSeconds) {
  pc::MachineOptions o;
  o.drive = KV_TEST_PROGRAMS;
  ClosingFrontend fe(10);
  pc::Machine m(o, &fe);
  fe.machine = &m;
  try {
    m.Run("PROBE.EXE", " keys 1000");
    FAIL() << "a program that ignores Del must be stopped";
  } catch (const pc::MachineStop& stop) {
    EXPECT_EQ(stop.status, 0);
  }
  EXPECT_EQ(m.keyboard().Port60(), 0xD3);
  // Closed in frame 10, stopped 2 s of machine time later.
  EXPECT_NEAR(double(m.Now()), 10.0 * double(pc::kFrame) + 2e9, double(pc::kFrame));
}

}  // namespace

namespace {

int g_iterations = 0;
pc::Nanos g_after_reads = 0;

// Waits for the retrace while watching the keyboard: two ports in turn.
void TwoPortPollProgram() {
  WaitOn();
  WaitOff();
  g_iterations = 0;
  while (!(dos::inportb(0x3DA) & 8)) {
    dos::inportb(0x60);
    ++g_iterations;
  }
}

// The retrace wait's last read of the status, then video memory for about
// 10 ms, then the status again: work between two reads is not a poll.
void WorkBetweenReadsProgram() {
  WaitOn();
  WaitOff();
  uint8_t buf[40000];
  dos::ReadFar(dos::MK_FP(0xA000, 0), buf, sizeof buf);
  dos::inportb(0x3DA);
  g_after_reads = g_machine->Now();
}

TEST(Poll, TwoPortsReadInTurnWaitWithoutSpinning) {
  pc::Machine m(pc::MachineOptions{});
  g_machine = &m;
  m.RunDescribed(dos::rt::Describe("POLL", 1024, 1024, &TwoPortPollProgram), "");
  EXPECT_LT(g_iterations, 10);
  EXPECT_EQ(m.Frame(), 1u);
}

TEST(Poll, WorkBetweenTwoReadsIsNotAPoll) {
  pc::Machine m(pc::MachineOptions{});
  g_machine = &m;
  m.RunDescribed(dos::rt::Describe("WORK", 1024, 1024, &WorkBetweenReadsProgram), "");
  // The sync of frame 0 ends at 2 scan lines; 40,000 bytes take 10 ms.
  pc::Nanos expected = 2 * pc::kScanLine + 40000 * pc::kVideoByteCost + pc::kPortAccessCost;
  EXPECT_NEAR(double(g_after_reads), double(expected), 2.0 * pc::kPortAccessCost);
}

}  // namespace

// --- Wild programs and files that are no programs ---

namespace {

TEST(Fault, NoCodeAtTheTargetStopsTheMachineNamingIt) {
  struct Case {
    std::string tail;
    std::string message;
  } cases[] = {
      // Vectors overwritten (a palette faded through a null pointer), then
      // the exit call goes through the garbage vector.
      {"wild", "PROBE.EXE: INT 21h through vector 3F3F:3F3F, where no code is"},
      {"exec PROBE.EXE wild", "PROBE.EXE: INT 21h through vector 3F3F:3F3F, where no code is"},
      // A handler of the program's own that swallows the exit call.
      {"swallow", "PROBE.EXE: INT 21h AH=4Ch returned"},
      {"farcall F000 9000", "PROBE.EXE: far call to F000:9000, where no code is"},
      {"farcall A000 0010", "PROBE.EXE: far call to A000:0010, where no code is"},
      {"farcall 0000 0000", "PROBE.EXE: far call to 0000:0000, where no code is"},
  };
  for (const Case& c : cases) {
    pc::MachineOptions o;
    o.drive = KV_TEST_PROGRAMS;
    pc::Machine m(o);
    try {
      m.Run("PROBE.EXE", " " + c.tail);
      ADD_FAILURE() << c.tail << ": expected a stop";
    } catch (const pc::MachineStop& stop) {
      EXPECT_EQ(stop.status, 1) << c.tail;
      EXPECT_EQ(stop.message, c.message) << c.tail;
    }
  }
  // Bytes in conventional memory that are no driver still answer FFFFh.
  EXPECT_EQ(RunProbe("farcall 2000 0000").out, "ax FFFF\r\n");
}

TEST(Files, OnlyRegularFilesAreFilesAndNothingWaits) {
  Drive drive;
  ASSERT_EQ(::mkfifo((drive.dir / "FIFO.EXE").c_str(), 0644), 0);
  fs::create_directory(drive.dir / "SUBDIR.EXE");
  struct Case {
    std::string tail, want;
  } cases[] = {
      {"exec FIFO.EXE", "error 5\r\n"},
      {"open FIFO.EXE 0", "error 5\r\n"},
      {"open FIFO.EXE 2", "error 5\r\n"},
      {"exec SUBDIR.EXE", "error 5\r\n"},
      {"open SUBDIR.EXE 0", "error 2\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunProbe(c.tail, drive.options()).out, c.want) << c.tail;
}

// Installed for everyone: the drive's files belong to root, the show runs
// as another user. DOS still sees a writable file; the host's refusal
// comes at the write.
TEST(Files, HostWriteRefusalIsAccessDeniedAtTheWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  Drive drive;
  std::ofstream(drive.dir / "DATA.DAT") << "x";
  ::chmod((drive.dir / "DATA.DAT").c_str(), 0644);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    std::string all;
    for (const char* tail : {"open DATA.DAT 0", "open DATA.DAT 2", "open DATA.DAT 1"})
      all += RunProbe(tail, drive.options()).out;
    (void)!::write(out[1], all.data(), all.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string got;
  char buf[256];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0) got.append(buf, size_t(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(got, "open ok\r\nopen ok\r\nwrite error 5\r\nopen ok\r\nwrite error 5\r\n");
}

// Checks, when the running file is run a second time, that its private
// copy is no file in the temporary directory.
class TmpWatcher final : public pc::ProgramObserver {
 public:
  explicit TmpWatcher(fs::path dir) : dir_(std::move(dir)) {}
  void OnExec(const std::string&) override {
    if (!fs::is_empty(dir_)) ++files_seen;
    ++execs;
  }
  int execs = 0, files_seen = 0;

 private:
  fs::path dir_;
};

TEST(Exec, ARunningFileRunsAgainWithoutATemporaryFile) {
  fs::path tmp = fs::temp_directory_path() / ("kv-tmp-" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  const char* old = std::getenv("TMPDIR");
  std::string saved = old ? old : "";
  ::setenv("TMPDIR", tmp.c_str(), 1);
  pc::MachineOptions o;
  o.drive = KV_TEST_PROGRAMS;
  pc::Machine m(o);
  pc::StringConsole console;
  m.SetConsoleOutput(&console);
  TmpWatcher watcher(tmp);
  m.SetProgramObserver(&watcher);
  m.Run("PROBE.EXE", " exec PROBE.EXE counter");
  if (old) ::setenv("TMPDIR", saved.c_str(), 1); else ::unsetenv("TMPDIR");
  EXPECT_EQ(console.text, "counter 1\r\nreturn 0000\r\n");
  EXPECT_EQ(watcher.execs, 2);
  EXPECT_EQ(watcher.files_seen, 0);
  EXPECT_TRUE(fs::is_empty(tmp));
  fs::remove_all(tmp);
}

TEST(Exec, ForeignSharedObjectsAreRefusedWithoutRunningThem) {
  Drive drive;
  fs::copy_file(fs::path(KV_TEST_PROGRAMS) / "FOREIGN.EXE", drive.dir / "FOREIGN.EXE");
  Dl_info libc{};
  ASSERT_NE(::dladdr(reinterpret_cast<void*>(&std::fputs), &libc), 0);
  fs::create_symlink(libc.dli_fname, drive.dir / "LIBC.EXE");
  fs::path mark = drive.dir / "MARK";
  ::setenv("KV_FOREIGN_MARK", mark.c_str(), 1);
  EXPECT_EQ(RunProbe("exec FOREIGN.EXE", drive.options()).out, "error 11\r\n");
  EXPECT_EQ(RunProbe("exec LIBC.EXE", drive.options()).out, "error 11\r\n");
  pc::Machine m(drive.options());
  try {
    m.Run("FOREIGN.EXE", "");
    ADD_FAILURE() << "expected a stop";
  } catch (const pc::MachineStop& stop) {
    EXPECT_EQ(stop.message, "cannot run FOREIGN.EXE: not a program file of this machine");
  }
  ::unsetenv("KV_FOREIGN_MARK");
  EXPECT_FALSE(fs::exists(mark)) << "the foreign object's code ran";
}

}  // namespace
