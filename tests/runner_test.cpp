// The runner as a user meets it: options, exit statuses, the text screen
// printed at the end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

// The status is a plain exit code, or -1 when the command did not end with a normal exit; the text
// is stdout and stderr merged.
struct Output {
  int status;
  std::string out;
};

// The arguments go through a shell, so callers quote what the shell would change. The pipe is read
// to its end before pclose waits; a child with much to print would otherwise block on a full pipe.
Output RunRunner(const std::string& args) {
  std::string cmd = std::string(KV_RUNNER) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  int status = pclose(p);
  // pclose gives a wait status, which has to be unpacked; -1 equals no status the tests expect.
  return Output{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Ends in a blank so that tests append the probe's command directly, or further runner options
// ahead of it.
const std::string kProbe = std::string("--headless --drive ") + KV_TEST_PROGRAMS + " --program PROBE.EXE ";

TEST(Runner, ExitStatusIsTheProgramsExitCode) {
  EXPECT_EQ(RunRunner(kProbe + "exit 77").status, 77);
  EXPECT_EQ(RunRunner(kProbe + "exit 0").status, 0);
}

// Status 2 stands for a command line the runner refuses, 1 for a program it cannot start.
TEST(Runner, OptionsAndHelp) {
  Output help = RunRunner("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_EQ(RunRunner("--frobnicate").status, 2);
  EXPECT_EQ(RunRunner("--headless --keys 10:Nokey+").status, 2);
  // The drive directory exists, so the options pass and the failure comes from looking up the
  // program.
  Output missing = RunRunner("--headless --program NOSUCH.EXE --drive /tmp");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("file not found"), std::string::npos);
}

// The probe would wait for 100 retraces, so the limit of 5 frames ends the run first.
TEST(Runner, MaxFramesStopsWithAMessage) {
  Output o = RunRunner(kProbe + "--max-frames 5 keys 100");
  EXPECT_EQ(o.status, 124);
  EXPECT_NE(o.out.find("stopped after 5 frames"), std::string::npos);
}

// The probe's last WriteLn is on row 25 and scrolls the screen up one row: "hello" is lost and the
// blank row 2 becomes row 1. "abcd" from column 78 wraps after "abc", giving rows 2 and 3. Rows 4
// to 23 are the 20 empty lines, "last" is row 24, and the blank row 25 is not printed.
TEST(Runner, PrintsTheTextScreenAtTheEnd) {
  Output o = RunRunner(kProbe + "console");
  EXPECT_EQ(o.out, "\n" + std::string(77, ' ') + "abc\nd\n" + std::string(20, '\n') + "last\n");
}

}  // namespace

namespace {

TEST(Runner, WithoutADisplaySaysSoAndSuggestsHeadless) {
  std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy ") + KV_RUNNER + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(out.find("no display"), std::string::npos) << out;
  EXPECT_NE(out.find("--headless"), std::string::npos) << out;
  // Exactly one newline: both pieces of text have to be in a single line.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

// The real-time path in a window on a virtual display: scripted keys reach
// the keyboard controller's port in real time as they do headless.
TEST(Runner, RealTimeKeysReachPort60) {
  if (system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  // Stderr is dropped here, not merged, because the output is compared exactly.
  std::string cmd = std::string("SDL_AUDIODRIVER=dummy xvfb-run -a ") + KV_RUNNER +
                    " --drive " + KV_TEST_PROGRAMS +
                    " --program PROBE.EXE --keys 2:Space+,3:Space- keys 5 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  // One sample of port 60h per retrace: 00 before any key, 39 when Space goes down at frame 2, B9
  // (39h with bit 7 set) when it is released at frame 3. The port keeps the last code, so B9
  // repeats.
  EXPECT_EQ(out, "00 39 B9 B9 B9 \r\n");
}

}  // namespace

namespace {

struct Case {
  std::string args;  // after "kalvorendium --headless"
  int status;
  // Empty means that the runner must print nothing at all.
  std::string says;  // a piece of what the runner prints (stdout and stderr)
};

// The text itself must hold no single quote.
std::string Shell(const std::string& s) { return "'" + s + "'"; }

// Bad options and outputs that cannot be written: each gives its one clear
// line and its exit status.
TEST(Runner, BadOptionsAndOutputs) {
  std::string dir = testing::TempDir() + "kv-runner-" + std::to_string(::getpid());
  std::string plain_file = dir + "/plain";
  ASSERT_EQ(system(("mkdir -p " + dir + " && : > " + plain_file).c_str()), 0);
  std::string probe = std::string("--drive ") + KV_TEST_PROGRAMS + " --program PROBE.EXE ";
  // 1000 ranges, 0-100000, 200000-300000 and so on, with gaps between them so that they cannot
  // merge into one: about 100 million frame numbers that must be accepted.
  std::string ranges;
  for (int i = 0; i < 1000; ++i)
    ranges += (i ? "," : "") + std::to_string(i * 200000) + "-" + std::to_string(i * 200000 + 100000);
  // Some values sit at a limit: 18446744073709551615 is the largest 64-bit number, and 4294967298
  // is 2^32 + 2, which would pass as 2 if cut to 32 bits. "exit 0 " has 7 characters, so 118 more
  // make 125, and 126 with the leading blank; 119 is one too many.
  const Case cases[] = {
      {"--png-frames 18446744073709551615-18446744073709551615 " + probe + "exit 0", 2, "bad --png-frames"},
      {"--png " + dir + " --png-frames " + ranges + " " + probe + "exit 0", 0, ""},
      {"--png-frames 5-4 " + probe + "exit 0", 2, "bad --png-frames"},
      {probe + "exit 0 " + std::string(118, 'x'), 0, ""},  // 125 characters and the blank
      {probe + "exit 0 " + std::string(119, 'x'), 2, "longer than DOS takes (126 characters)"},
      {probe + "exit 0 " + std::string(120, 'x'), 2, "longer than DOS takes (126 characters)"},
      {"--max-frames -1 " + probe + "exit 0", 2, "--max-frames takes"},
      {"--max-frames 1 " + probe + "keys 10", 124, "stopped after 1 frame\n"},
      {"--keys " + Shell("@PROBE.EXE+-5:A+") + " " + probe + "exit 0", 2, "bad frame"},
      {"--keys 1292846074141:A+ " + probe + "exit 0", 2, "bad frame"},
      {"--keys " + Shell("@PROBE.EXE#4294967298+1:A+") + " " + probe + "exit 0", 2, "bad Exec count"},
      {"--keys " + Shell("@probe.exe+1:A+") + " " + probe + "keys 2", 0, "1E 1E"},
      {"--keys " + Shell("@NEVER.EXE+1:A+,100000:B+") + " " + probe + "exit 0", 0,
       "key events that never fired: @NEVER.EXE+1:A+, 100000:B+"},
      {"--drive " + dir + "/missing --program PROBE.EXE", 2, "--drive " + dir + "/missing: no such directory"},
      {"--drive " + plain_file + " --program PROBE.EXE", 2, "not a directory"},
      {std::string("--program ") + KV_TEST_PROGRAMS + "/PROBE.EXE exit 0", 1, "a DOS file name has no host path"},
      {"--png '' " + probe + "exit 0", 2, "--png needs a value"},
      {"--trace '' " + probe + "exit 0", 2, "--trace needs a value"},
      {"--png-frames '' " + probe + "exit 0", 2, "--png-frames needs a value"},
      {"--trace " + dir + "/same --wav " + dir + "/same " + probe + "exit 0", 2, "name the same file"},
      {"--trace " + dir + "/./fresh --wav " + dir + "/fresh " + probe + "exit 0", 2, "name the same file"},
      {"--png " + dir + "/missing " + probe + "exit 0", 2, "no such directory"},
      {"--trace /dev/full " + probe + "exit 0", 74, "cannot write /dev/full"},
      {"--wav /dev/full " + probe + "exit 0", 2, "cannot write /dev/full: No space left"},
      {"--wav /dev/stdout " + probe + "exit 0", 2, "a WAV file needs a seekable file"},
      {"--trace " + dir + "/missing/t.jsonl " + probe + "exit 0", 2, "cannot write " + dir + "/missing/t.jsonl"},
  };
  for (const Case& c : cases) {
    Output o = RunRunner("--headless " + c.args);
    EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
    // An empty text is found in any output, hence the separate check below.
    EXPECT_NE(o.out.find(c.says), std::string::npos) << c.args << "\n" << o.out;
    if (c.says.empty()) {
      EXPECT_EQ(o.out, "") << c.args;
    }
  }
  system(("rm -rf " + dir).c_str());
}

// Each byte goes through uint8_t because a signed char of 80h or more would spread its sign over
// the higher bits. The caller makes sure that four bytes are there.
uint32_t Le32(const std::string& b, size_t at) {
  return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

// A file that cannot be opened reads as empty.
std::string ReadAll(const std::string& path) {
  std::string s;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
  }
  return s;
}

// A full disk (a file size limit here): the run fails with the file's name,
// the WAV's header tells what reached it, no cut trace or PNG is left.
TEST(Runner, FullDiskLeavesNothingPretendingToBeWhole) {
  std::string dir = testing::TempDir() + "kv-full-" + std::to_string(::getpid());
  ASSERT_EQ(system(("mkdir -p " + dir).c_str()), 0);
  // With the signal ignored, which the runner inherits, a write past the limit returns an error
  // instead of killing the process.
  std::string limit = "trap '' XFSZ; ulimit -f 40; ";  // 40 KB
  // 700 frames of silence and their trace lines: more than 40 KB each.
  std::string cmd = limit + KV_RUNNER + " --headless --wav " + dir + "/s.wav --trace " + dir +
                    "/t.jsonl --drive " + KV_TEST_PROGRAMS + " --program PROBE.EXE keys 700 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 74) << out;
  EXPECT_NE(out.find("cannot write " + dir + "/s.wav"), std::string::npos) << out;
  EXPECT_NE(out.find("cannot write " + dir + "/t.jsonl"), std::string::npos) << out;
  std::string wav = ReadAll(dir + "/s.wav");
  // Stops here if the 44-byte header is incomplete, since the reads below index into it.
  ASSERT_GE(wav.size(), 44u);
  // A file of 1044 bytes must say 1000 here and 1036 in the RIFF size, which leaves out only the
  // first 8 bytes.
  EXPECT_EQ(Le32(wav, 40), wav.size() - 44) << "data size in the header";
  EXPECT_EQ(Le32(wav, 4), wav.size() - 8) << "RIFF size in the header";
  EXPECT_NE(system(("test -e " + dir + "/t.jsonl").c_str()), 0) << "a cut trace is left";
  system(("rm -rf " + dir).c_str());
}

// The trace is JSON for any name: a backslash is escaped.
TEST(Runner, TraceEscapesNames) {
  std::string path = testing::TempDir() + "kv-escape-" + std::to_string(::getpid()) + ".jsonl";
  // The shell's single quotes keep the one backslash; the raw strings below expect two, the
  // escaped form.
  Output o = RunRunner(std::string("--headless --drive ") + KV_TEST_PROGRAMS + " --trace " + path +
                       " --program 'C:\\PROBE.EXE' exit 0");
  EXPECT_EQ(o.status, 0) << o.out;
  std::string trace = ReadAll(path);
  EXPECT_NE(trace.find(R"({"exec":"C:\\PROBE.EXE"})"), std::string::npos) << trace;
  EXPECT_NE(trace.find(R"({"exit":"C:\\PROBE.EXE","code":0})"), std::string::npos) << trace;
  std::remove(path.c_str());
}

}  // namespace
