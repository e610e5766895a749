// The runner's command line: machine options (starting with "--") and the
// program's own arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "pc/core/options.h"

namespace host {

struct RunnerOptions {
  pc::MachineOptions machine;
  bool headless = false;
  bool help = false;
  std::string program = "!KV.EXE";
  std::string tail;  // the program's command line
  std::string trace_path;
  std::string png_dir;
  std::set<uint64_t> png_frames;
  bool png_all = false;
  std::string wav_path;
};

// Parses argv; on a bad option returns nullopt and sets `error`.
// `show_dir` is the default DOS directory (where the program files are).
std::optional<RunnerOptions> ParseOptions(int argc, char** argv, const std::string& show_dir,
                                          std::string& error);

// The key script: "600:Space+,610:Space-,@!kv.{2}+900:Del+".
bool ParseKeyScript(const std::string& script, std::vector<pc::KeyEventSpec>& out,
                    std::string& error);

const char* UsageText();

}  // namespace host
