/*
 * Runs a DOS program on an in-process machine from a scratch directory and gathers what happened
 * into a ShowResult. Frames arrive live through the Recorder, while events come from the trace
 * file and the first part's planes from the console text, both parsed once the machine is gone. A
 * ShowDir keeps its directory across Runs, so files written or removed by one test step, or by
 * on_frame, stay changed for the next.
 */
#include "intro/show_run_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "host/runner_options.h"
#include "pc/core/exit_events.h"
#include "pc/core/frontend.h"
#include "pc/core/machine.h"
#include "pc/core/trace.h"
#include "pc/core/trace_reader.h"

namespace fs = std::filesystem;

namespace introtest {
namespace {

// Borrows its three pointers and checks none of them, so Run sets them all before the machine
// starts. The machine takes the recorder in its constructor, which is why its own pointer can only
// follow afterwards.
class Recorder final : public pc::Frontend {
 public:
  pc::Machine* machine = nullptr;
  std::vector<Frame>* frames = nullptr;
  const std::function<void(uint64_t)>* on_frame = nullptr;

  bool WantsFrames() const override { return true; }
  void OnFrame(const pc::DisplayFrame& f) override {
    Frame r;
    r.number = f.number;
    r.dac = machine->vga().Dac();
    r.start = machine->vga().LatchedStartAddress();
    r.depth = machine->depth();
    frames->push_back(r);
    // An empty std::function would throw when called, hence the test. The frame is already stored
    // when the callback runs.
    if (*on_frame) (*on_frame)(f.number);
  }
  bool WantsAudio() const override { return false; }
  void OnAudio(const int16_t*, size_t) override {}
  // Returns the target time without sleeping, so emulated idling costs no real time.
  pc::Nanos Idle(pc::Nanos, pc::Nanos target) override { return target; }
};

bool Field(const std::string& line, const std::string& key, std::string& value) {
  return pc::TraceField(line, key, value);
}

// A frame line yields no event but sets the number given to the events after it; events ahead of
// the first frame line get 0.
std::vector<Event> ParseTrace(const fs::path& path) {
  std::vector<Event> events;
  std::ifstream in(path);
  std::string line, v;
  uint64_t frame = 0;
  auto num = [&](const char* k) {
    std::string s;
    return Field(line, k, s) ? uint16_t(std::stoul(s)) : uint16_t(0);
  };
  while (std::getline(in, line)) {
    Event e{};
    if (Field(line, "frame", v)) {
      frame = std::stoull(v);
      continue;
    }
    e.frame = frame;
    if (Field(line, "exec", v)) {
      e.kind = Event::Exec, e.file = v;
    } else if (Field(line, "exit", v)) {
      e.kind = Event::Exit, e.file = v, e.code = num("code");
    } else if (Field(line, "voice", v)) {
      e.kind = Event::Voice, e.fn = num("voice"), e.ax = num("ax"), e.es = num("es"), e.di = num("di");
    } else if (Field(line, "key", v)) {
      // Key codes are read as hexadecimal, unlike the decimal fields that num reads: "1C" gives
      // 28.
      e.kind = Event::Key, e.code = int(std::stoul(v, nullptr, 16));
    } else {
      continue;
    }
    events.push_back(e);
  }
  return events;
}

// Stops at 32 values or at the end of the text; bytes not listed stay 0.
std::array<uint8_t, 32> Bytes(const std::string& hex) {
  std::array<uint8_t, 32> out{};
  std::istringstream in(hex);
  std::string b;
  for (size_t i = 0; i < out.size() && in >> b; ++i) out[i] = uint8_t(std::stoul(b, nullptr, 16));
  return out;
}

void ParseReport(const std::string& out, ShowResult& r) {
  std::istringstream in(out);
  std::string line;
  bool in_first_part = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Each part's heading opens or closes the section, so plane lines of other parts are ignored.
    if (line.rfind("!kv.{", 0) == 0) {
      in_first_part = line.rfind("!kv.{1}", 0) == 0;
      if (in_first_part) r.first_part_registers = line.substr(8);
    } else if (in_first_part && line.rfind("plane", 0) == 0 && line.size() > 7) {
      // The optional stays empty until a plane line appears. "plane2 0A FF" sets element 2 to 0A,
      // FF and thirty zeros.
      if (!r.first_part_planes) r.first_part_planes.emplace();
      (*r.first_part_planes)[size_t(line[5] - '0')] = Bytes(line.substr(7));
    }
  }
}

}  // namespace

std::vector<Event> ShowResult::Of(Event::Kind kind) const {
  std::vector<Event> out;
  for (const Event& e : events)
    if (e.kind == kind) out.push_back(e);
  return out;
}

int ShowResult::ExitCode(const std::string& file, int n) const {
  // The count drops only on matching exits, so n = 2 passes over the first run of the file.
  for (const Event& e : events)
    if (e.kind == Event::Exit && e.file == file && --n == 0) return e.code;
  return -1;
}

// The pointer leads into frames and holds only while that vector is unchanged.
const Frame* ShowResult::At(uint64_t number) const {
  for (const Frame& f : frames)
    if (f.number == number) return &f;
  return nullptr;
}

ShowDir::ShowDir() {
  // The process id separates concurrent test processes, the counter the objects within one.
  dir_ = fs::temp_directory_path() / ("kv-intro-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  fs::copy_file(fs::path(KV_SHOW_DIR) / "!KV.EXE", dir_ / "!KV.EXE");
  fs::copy_file(fs::path(KV_SHOW_DIR) / "!kv.{0}", dir_ / "!kv.{0}");
  for (int d = 1; d < 5; ++d) {
    std::string name = "!kv.{" + std::to_string(d) + "}";
    fs::copy_file(fs::path(KV_STANDINS) / name, dir_ / name);
  }
}

ShowDir::~ShowDir() { fs::remove_all(dir_); }

void ShowDir::Remove(const std::string& name) { fs::remove(dir_ / name); }

void ShowDir::Write(const std::string& name, const std::string& bytes) {
  std::ofstream(dir_ / name, std::ios::binary) << bytes;
}

void ShowDir::SetExitCode(int digit, int code) {
  std::ofstream(dir_ / ("EXITCODE.{" + std::to_string(digit) + "}")) << code;
}

ShowResult ShowDir::Run(const std::string& keys, pc::MachineOptions o, const std::string& program) const {
  o.drive = dir_.string();
  std::vector<host::KeyEvent> key_events;
  if (!keys.empty()) {
    std::string error;
    EXPECT_TRUE(host::ParseKeyScript(keys, key_events, error)) << error;
  }
  // The trace lies beside the directory, not in it, so it is not among the files on the program's
  // drive.
  fs::path trace = dir_.string() + ".trace";
  ShowResult r;
  Recorder recorder;
  recorder.frames = &r.frames;
  recorder.on_frame = &on_frame;
  {
    pc::Machine m(o, &recorder);
    recorder.machine = &m;
    EXPECT_TRUE(m.trace().Open(trace.string()));
    pc::StringConsole console;
    m.SetConsoleOutput(&console);
    host::KeyScript script(m, key_events);
    try {
      r.code = m.Run(program, "");
    } catch (const pc::MachineStop& stop) {
      r.code = stop.status;
      r.stopped = true;
    }
    // Closed before ParseTrace opens the same file.
    m.trace().Close();
    r.out = console.text;
  }
  r.events = ParseTrace(trace);
  fs::remove(trace);
  ParseReport(r.out, r);
  return r;
}

}  // namespace introtest
