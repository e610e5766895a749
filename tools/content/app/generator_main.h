// The command line that every content generator shares:
//
//   <generator> <arguments...> [--preview <dir>]
//
// The arguments are the generator's own (data and output directories);
// with --preview it also writes its pictures as PNG and its voices as WAV
// into <dir>. Errors are printed and end the run with exit code 1.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tools/content/preview/preview.h"

namespace content {

struct GeneratorArgs {
  std::vector<std::string> args;
  Preview preview{""};
};

int RunGenerator(int argc, char** argv, const std::string& usage, size_t arg_count,
                 const std::function<void(const GeneratorArgs&)>& generate);

// Writes the file unless it already holds exactly these bytes.
void WriteBinary(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace content
