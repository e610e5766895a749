/*
 * Plays the show from its loader on a machine with a scripted keyboard and a console that keeps
 * the output as text, then reads the trace back into a PartRun. The key events are parsed before
 * the machine is built, and the trace is closed before it is opened for reading. Trace lines
 * outside the run of !kv.{1} add nothing to the result.
 */
#include "part-letters/part_run_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "host/runner_options.h"
#include "pc/core/exit_events.h"
#include "pc/core/machine.h"
#include "pc/core/trace_reader.h"

namespace letterstest {
namespace fs = std::filesystem;

namespace {

bool Field(const std::string& line, const std::string& key, std::string& value) {
  return pc::TraceField(line, key, value);
}

uint32_t Number(const std::string& line, const std::string& key) {
  std::string v;
  return Field(line, key, v) ? uint32_t(std::stoul(v)) : 0;
}

void Copy(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

PartRun RunPart(const std::string& keys, uint64_t max_frames) {
  static int counter = 0;
  // Process id and counter keep the directories of parallel test processes, and of repeated runs
  // in one process, apart.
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
  std::vector<host::KeyEvent> key_events;
  if (!keys.empty()) {
    std::string error;
    EXPECT_TRUE(host::ParseKeyScript(keys, key_events, error)) << error;
  }
  fs::path trace_path = dir.string() + ".trace";
  PartRun run;
  {
    pc::Machine m(o);
    EXPECT_TRUE(m.trace().Open(trace_path.string()));
    pc::StringConsole console;
    m.SetConsoleOutput(&console);
    host::KeyScript script(m, key_events);
    try {
      m.Run("!KV.EXE", "");
    } catch (const pc::MachineStop&) {
    }
    m.trace().Close();
    run.out = console.text;
  }

  std::ifstream in(trace_path);
  std::string line, v;
  bool in_part = false;
  uint64_t first = 0;
  while (std::getline(in, line)) {
    if (Field(line, "exec", v)) {
      // Other program names leave in_part as it is, so frames and calls traced while the part has
      // a child program running would count too.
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
      // The first frame traced inside the part becomes 0: trace frames 1200 and 1201 give 0 and 1.
      // This test must come before the push.
      if (run.frames.empty()) first = f;
      run.frames.push_back(PartFrame{f - first, uint16_t(Number(line, "start")), Number(line, "screen"),
                                     Number(line, "dac")});
    } else if (Field(line, "voice", v)) {
      // The frame count places the call in time: a call traced after three frames gets 3 and so
      // precedes frames[3].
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
