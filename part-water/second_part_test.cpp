// The whole part in the show, as the runner plays it: the loader's title
// hands over, Space ends the part with 77 and the ending sample, Del with
// 211 at each phase, the silent show's play order, the refusal when started
// alone, and one pass of the frame loop a retrace.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Event {
  enum Kind { Frame, Exec, Exit, Voice, Key } kind;
  long frame = 0;  // the frame it came at (Frame: its number)
  long start = 0;  // Frame: the start address
  std::string file;
  int code = 0;
  int fn = 0, es = 0, di = 0;
};

struct ShowRun {
  int status = 0;
  std::string out;
  std::vector<Event> events;

  long FrameOf(Event::Kind kind, const std::string& file, int nth = 1) const {
    for (const Event& e : events)
      if (e.kind == kind && e.file == file && --nth == 0) return e.frame;
    return -1;
  }
  int ExitCode(const std::string& file) const {
    for (const Event& e : events)
      if (e.kind == Event::Exit && e.file == file) return e.code;
    return -1;
  }
  // The voice calls between the part's Exec and its exit.
  std::vector<Event> PartVoiceCalls() const {
    std::vector<Event> out;
    bool in = false;
    for (const Event& e : events) {
      if (e.kind == Event::Exec) in = e.file == "!kv.{2}";
      if (e.kind == Event::Exit && e.file == "!kv.{2}") in = false;
      if (in && e.kind == Event::Voice) out.push_back(e);
    }
    return out;
  }
};

long Number(const std::string& line, const std::string& key) {
  size_t at = line.find("\"" + key + "\":");
  if (at == std::string::npos) return -1;
  return std::stol(line.substr(at + key.size() + 3));
}

std::string Text(const std::string& line, const std::string& key) {
  size_t at = line.find("\"" + key + "\":\"");
  if (at == std::string::npos) return {};
  size_t from = at + key.size() + 4;
  return line.substr(from, line.find('"', from) - from);
}

// A scratch drive: the loader and this part from the show, the other parts
// as the loader tests' stand-ins, which end after a few frames.
const std::string& Drive() {
  static const std::string dir = [] {
    namespace fs = std::filesystem;
    fs::path d = fs::path(testing::TempDir()) / ("water_drive_" + std::to_string(getpid()));
    fs::create_directories(d);
    const auto copy = fs::copy_options::overwrite_existing;
    fs::copy_file(fs::path(KV_SHOW_DIR) / "!KV.EXE", d / "!KV.EXE", copy);
    fs::copy_file(fs::path(KV_SHOW_DIR) / "!kv.{2}", d / "!kv.{2}", copy);
    for (int digit : {0, 1, 3, 4}) {
      std::string name = "!kv.{" + std::to_string(digit) + "}";
      fs::copy_file(fs::path(KV_STANDINS) / name, d / name, copy);
    }
    return d.string();
  }();
  return dir;
}

ShowRun RunShow(const std::string& args) {
  std::string trace = testing::TempDir() + "/water_trace_" + std::to_string(getpid()) + ".jsonl";
  std::string cmd = std::string(KV_RUNNER) + " --headless --max-frames 40000 --drive " + Drive() + " --trace " + trace + " " + args +
                    " 2>&1";
  ShowRun run;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) run.out.append(buf.data(), n);
  int status = pclose(p);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(trace);
  std::string line;
  long frame = 0;
  while (std::getline(in, line)) {
    Event e{};
    if (line.rfind("{\"frame\"", 0) == 0) {
      e.kind = Event::Frame;
      frame = Number(line, "frame");
      e.start = Number(line, "start");
    } else if (line.rfind("{\"exec\"", 0) == 0) {
      e.kind = Event::Exec;
      e.file = Text(line, "exec");
    } else if (line.rfind("{\"exit\"", 0) == 0) {
      e.kind = Event::Exit;
      e.file = Text(line, "exit");
      e.code = int(Number(line, "code"));
    } else if (line.rfind("{\"voice\"", 0) == 0) {
      e.kind = Event::Voice;
      e.fn = int(Number(line, "voice"));
      e.es = int(Number(line, "es"));
      e.di = int(Number(line, "di"));
    } else {
      e.kind = Event::Key;
      e.file = Text(line, "key");
    }
    e.frame = frame;
    run.events.push_back(e);
  }
  std::remove(trace.c_str());
  return run;
}

// Keys at frames counted from the part's Exec.
std::string Keys(const std::string& script) { return "--keys \"" + script + "\""; }

TEST(SecondPart, SpaceInTheMusicEndsWithTheEndingSampleAndGoesOn) {
  ShowRun r = RunShow(Keys("@!kv.{2}+2500:Space+,@!kv.{2}+2505:Space-"));
  EXPECT_EQ(r.ExitCode("!kv.{2}"), 77);
  EXPECT_NE(r.FrameOf(Event::Exec, "!kv.{4}"), -1);  // the show goes on
  std::vector<Event> calls = r.PartVoiceCalls();
  // Break the title loop, stop, the music from entry 5, ..., stop, the ending sample.
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[0].fn, 12);
  EXPECT_EQ(calls[1].fn, 8);
  EXPECT_EQ(calls[2].fn, 6);
  // The break leaves the title loop at once, so the wait loop runs one frame.
  EXPECT_LE(calls[1].frame - calls[0].frame, 1);
  EXPECT_EQ(calls[calls.size() - 2].fn, 8);
  EXPECT_EQ(calls.back().fn, 6);
  // The break comes after the title fade (51), the set-up and the 773
  // opening frames.
  long exec = r.FrameOf(Event::Exec, "!kv.{2}");
  EXPECT_GE(calls[0].frame - exec, 51 + 773);
  EXPECT_LE(calls[0].frame - exec, 51 + 773 + 6);
  // Space to exit: 52 brightening frames, the clear, 63 fade frames.
  long space = 0;
  for (const Event& e : r.events)
    if (e.kind == Event::Key && e.file == "39") space = e.frame;
  long exit = r.FrameOf(Event::Exit, "!kv.{2}");
  EXPECT_GE(exit - space, 52 + 63);
  EXPECT_LE(exit - space, 52 + 63 + 3);
}

TEST(SecondPart, OnePassOfTheFrameLoopEachRetrace) {
  // The window moves on by one unit every frame of the music loop, but
  // for its pauses and the jumps back at the end of each line.
  ShowRun r = RunShow(Keys("@!kv.{2}+3000:Space+,@!kv.{2}+3005:Space-"));
  std::vector<Event> calls = r.PartVoiceCalls();
  ASSERT_GE(calls.size(), 3u);
  long from = calls[2].frame + 1, to = from + 2000;
  std::map<long, long> start;
  for (const Event& e : r.events)
    if (e.kind == Event::Frame) start[e.frame] = e.start;
  int steps = 0, still = 0, jumps = 0;
  for (long f = from + 1; f < to; ++f) {
    long d = start.at(f) - start.at(f - 1);
    if (d == 1) ++steps;
    else if (d == 0) ++still;
    else if (d < 0) ++jumps;
    else ADD_FAILURE() << "frame " << f << " moved by " << d;
  }
  EXPECT_GT(steps, 1500);
  EXPECT_EQ(still % 255, 0);  // whole pauses only
  EXPECT_GT(jumps, 3);
}

TEST(SecondPart, DelReleasedQuitsInEachPhase) {
  struct Case {
    const char* phase;
    int at;  // frames after the Exec
  } cases[] = {{"opening fade", 150}, {"opening water", 500}, {"music", 1500}};
  for (const Case& c : cases) {
    ShowRun r = RunShow(Keys("@!kv.{2}+" + std::to_string(c.at) + ":Del+,@!kv.{2}+" + std::to_string(c.at + 2) + ":Del-"));
    EXPECT_EQ(r.ExitCode("!kv.{2}"), 211) << c.phase;
    EXPECT_EQ(r.FrameOf(Event::Exec, "!kv.{4}"), -1) << c.phase;
    long release = r.FrameOf(Event::Exec, "!kv.{2}") + c.at + 2;
    long exit = r.FrameOf(Event::Exit, "!kv.{2}");
    EXPECT_GE(exit, release) << c.phase;
    EXPECT_LE(exit - release, 8) << c.phase;  // seen at the next test (every 6th water frame at most)
  }
}

TEST(SecondPart, OtherKeysAndSpaceReleasedLeaveTheLoopsRunning) {
  ShowRun r = RunShow(Keys("@!kv.{2}+1300:A+,@!kv.{2}+1302:A-,@!kv.{2}+1310:Space-,@!kv.{2}+1320:Esc+,"
                       "@!kv.{2}+1322:Esc-,@!kv.{2}+2000:Space+,@!kv.{2}+2002:Space-"));
  long exec = r.FrameOf(Event::Exec, "!kv.{2}");
  EXPECT_EQ(r.ExitCode("!kv.{2}"), 77);
  EXPECT_GE(r.FrameOf(Event::Exit, "!kv.{2}") - exec, 2000);
}

TEST(SecondPart, SilentShowPlaysOneEntryAFrame) {
  ShowRun r = RunShow(Keys("@!kv.{2}+1200:Space+,@!kv.{2}+1202:Space-") + " /NOSB");
  EXPECT_EQ(r.ExitCode("!kv.{2}"), 77);
  std::vector<Event> calls = r.PartVoiceCalls();
  // Break, stop, then one start a frame from entry 5 on.
  ASSERT_GE(calls.size(), 2u + 70u);
  std::vector<Event> music(calls.begin() + 2, calls.begin() + 2 + 70);
  // A call lands just before or just after the frame's display start, so
  // the trace counts it to that frame or the one before: 70 calls span 69
  // frames, give or take one.
  for (size_t i = 0; i < music.size(); ++i) EXPECT_EQ(music[i].fn, 6);
  for (size_t i = 1; i < music.size(); ++i) EXPECT_LE(music[i].frame - music[i - 1].frame, 2) << i;
  EXPECT_NEAR(double(music.back().frame - music.front().frame), 69.0, 1.0);
  auto block = [&](int entry) {  // entries 5.. as music[0..]
    const Event& e = music[entry - 5];
    return std::pair<int, int>(e.es, e.di);
  };
  // Entry 37 is followed by entry 6; entries 6..37 repeat.
  for (int k = 6; k <= 37; ++k) EXPECT_EQ(block(k), block(k + 32)) << k;
  EXPECT_NE(block(5), block(6));
  // The table's blocks: the same block where the table repeats one.
  const std::vector<std::vector<int>> same = {{6, 7, 8, 9},
                                              {11, 13, 15, 31, 33, 35},
                                              {12, 14, 16, 32, 34, 36},
                                              {17, 37},
                                              {18, 20, 22, 24, 26, 28, 30},
                                              {19, 25},
                                              {21, 27},
                                              {23, 29},
                                              {10}};
  for (const auto& group : same)
    for (int k : group) EXPECT_EQ(block(k), block(group[0])) << k;
  for (size_t a = 0; a < same.size(); ++a)
    for (size_t b = a + 1; b < same.size(); ++b) EXPECT_NE(block(same[a][0]), block(same[b][0]));
}

TEST(SecondPart, RefusesToRunWhenStartedAlone) {
  ShowRun r = RunShow("--program \"!kv.{2}\"");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Sorry Dude!"), std::string::npos);
  EXPECT_NE(r.out.find("this won't work! If this error occurs altough you used the loader\r\n"), std::string::npos);
}

}  // namespace
