// The runner's command line: machine options (starting with "--") and the
// program's own arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/key_script.h"
#include "pc/core/machine_options.h"

namespace host {

struct RunnerOptions {
  pc::MachineOptions machine;
  bool headless = false;
  bool help = false;
  std::string program = "!KV.EXE";
  std::string tail;  // the program's command line
  std::vector<KeyEvent> keys;
  std::string trace_path;
  std::string png_dir;
  std::vector<std::pair<uint64_t, uint64_t>> png_frames;  // inclusive ranges
  bool png_all = false;
  std::string wav_path;
};

// Whether frame `n` is in one of the ranges.
bool InFrameRanges(const std::vector<std::pair<uint64_t, uint64_t>>& ranges, uint64_t n);

// Parses argv; on a bad option returns nullopt and sets `error`.
// `show_dir` is the default DOS directory (where the program files are).
std::optional<RunnerOptions> ParseOptions(int argc, char** argv, const std::string& show_dir,
                                          std::string& error);

const char* UsageText();

}  // namespace host
