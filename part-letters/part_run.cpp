/*
 * Runs the whole show from its loader in a temporary drive directory, on a machine that writes a
 * trace, and builds a PartRun from the trace lines between the exec and the exit of !kv.{1}. While
 * the machine runs, PartWatcher hands graphics frames to the caller's callback; the frames and
 * voice calls in the result come afterwards from the trace text, picked apart by Field and Number.
 * The machine goes out of scope before the trace is read, and the files are deleted last.
 */
#include "part-letters/part_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/options.h"
#include "pc/core/exit_events.h"
#include "pc/core/frontend.h"

namespace letterstest {
namespace fs = std::filesystem;

namespace {

// Watches the frames while the part runs (two programs below the loader).
class PartWatcher final : public pc::Frontend {
 public:
  // Null until the machine exists, because the machine takes the watcher in its constructor;
  // OnFrame drops frames while it is null.
  pc::Machine* machine = nullptr;
  std::function<void(pc::Machine&, uint64_t, const uint8_t*)> on_frame;
  uint64_t first = 0;
  bool started = false;

  // OnFrame calls on_frame unchecked, and an empty std::function throws, so a missing callback has
  // to turn the frames off here.
  bool WantsFrames() const override { return bool(on_frame); }
  void OnFrame(const pc::DisplayFrame& frame) override {
    if (!machine || machine->depth() < 3 || !frame.graphics) return;
    if (!started) {
      started = true;
      first = frame.number;
    }
    on_frame(*machine, frame.number - first, frame.rgb);
  }
  bool WantsAudio() const override { return false; }
  void OnAudio(const int16_t*, size_t) override {}
  pc::Nanos Idle(pc::Nanos, pc::Nanos target) override { return target; }
};

bool Field(const std::string& line, const std::string& key, std::string& value) {
  std::string k = "\"" + key + "\":";
  auto at = line.find(k);
  if (at == std::string::npos) return false;
  at += k.size();
  // Program names such as !kv.{1} contain a closing brace, so a quoted value runs to its closing
  // quote; a bare number ends at a comma or brace.
  if (line[at] == '"') {
    auto end = line.find('"', at + 1);
    value = line.substr(at + 1, end - at - 1);
  } else {
    value = line.substr(at, line.find_first_of(",}", at) - at);
  }
  return true;
}

uint32_t Number(const std::string& line, const std::string& key) {
  std::string v;
  return Field(line, key, v) ? uint32_t(std::stoul(v)) : 0;
}

void Copy(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

PartRun RunPart(const std::string& keys,
                const std::function<void(pc::Machine&, uint64_t, const uint8_t*)>& on_frame,
                uint64_t max_frames) {
  static int counter = 0;
  fs::path dir = fs::temp_directory_path() / ("kv_letters_" + std::to_string(getpid()) + "_" +
                                              std::to_string(counter++));
  fs::create_directories(dir);
  Copy(fs::path(KV_SHOW_DIR) / "!KV.EXE", dir / "!KV.EXE");
  Copy(fs::path(KV_SHOW_DIR) / "!kv.{1}", dir / "!kv.{1}");
  Copy(fs::path(KV_HANDOVER) / "!kv.{0}", dir / "!kv.{0}");
  for (int d = 2; d <= 4; ++d) {
    std::string name = "!kv.{" + std::to_string(d) + "}";
    Copy(fs::path(KV_STANDINS) / name, dir / name);
  }

  pc::MachineOptions o;
  o.drive = dir.string();
  o.max_frames = max_frames;
  if (!keys.empty()) {
    std::string error;
    EXPECT_TRUE(host::ParseKeyScript(keys, o.keys, error)) << error;
  }
  // Beside the drive directory, not in it, so the trace is no file on the machine's drive and
  // needs its own removal.
  fs::path trace_path = dir.string() + ".trace";
  PartRun run;
  {
    PartWatcher watcher;
    watcher.on_frame = on_frame;
    pc::Machine m(o, &watcher);
    watcher.machine = &m;
    EXPECT_TRUE(m.trace().Open(trace_path.string()));
    testing::internal::CaptureStdout();
    try {
      m.Run("!KV.EXE", "");
    } catch (const pc::MachineStop&) {
    }
    // Reached after a MachineStop too, since that is caught above; gtest needs each capture ended
    // before the next one starts.
    run.out = testing::internal::GetCapturedStdout();
    watcher.machine = nullptr;
  }

  std::ifstream in(trace_path);
  std::string line, v;
  bool in_part = false;
  uint64_t first = 0;
  while (std::getline(in, line)) {
    if (Field(line, "exec", v)) {
      if (v == "!kv.{1}") in_part = run.ran = true;
    } else if (Field(line, "exit", v)) {
      if (v == "!kv.{1}") {
        run.part_exit = int(Number(line, "code"));
        in_part = false;
      }
    } else if (!in_part) {
      continue;
    } else if (Field(line, "frame", v)) {
      uint64_t f = std::stoull(v);
      if (run.frames.empty()) first = f;
      run.frames.push_back(PartFrame{f - first, uint16_t(Number(line, "start")), Number(line, "screen"),
                                     Number(line, "dac")});
    } else if (Field(line, "voice", v)) {
      run.voice.push_back(VoiceCall{uint16_t(Number(line, "voice")), uint16_t(Number(line, "ax")),
                                    uint16_t(Number(line, "es")), uint16_t(Number(line, "di")), run.frames.size()});
    }
  }
  in.close();
  fs::remove(trace_path);
  fs::remove_all(dir);
  return run;
}

}  // namespace letterstest
