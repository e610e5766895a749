/*
 * Runs a content generator from its command line and writes its output files. RunGenerator sorts
 * the words into plain arguments and a preview directory, hands both to the callback and returns 0
 * when it succeeds, 2 for a wrong argument count. An exception derived from std::exception, such
 * as the one WriteBinary throws, becomes a printed message and exit code 1.
 */
#include "tools/content/app/generator_main.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <iostream>
#include <stdexcept>

namespace content {

int RunGenerator(int argc, char** argv, const std::string& usage, size_t arg_count,
                 const std::function<void(const GeneratorArgs&)>& generate) {
  GeneratorArgs parsed;
  std::string preview_dir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The directory is consumed together with the switch, so neither counts towards arg_count.
    if (a == "--preview" && i + 1 < argc) {
      preview_dir = argv[++i];
    } else {
      parsed.args.push_back(a);
    }
  }
  if (parsed.args.size() != arg_count) {
    std::cerr << "usage: " << argv[0] << " " << usage << " [--preview <dir>]\n";
    return 2;
  }
  parsed.preview = Preview(preview_dir);
  try {
    generate(parsed);
  } catch (const std::exception& e) {
    std::cerr << argv[0] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}

void WriteBinary(const std::string& path, std::span<const uint8_t> bytes) {
  // A file that already holds these bytes is left alone, so that what is
  // built from it is not built again.
  {
    // The inner scope closes this reader before the same path is opened for truncation.
    std::ifstream in(path, std::ios::binary);
    std::vector<char> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open leaves neither good nor eof set; without this test, empty bytes would match a
    // missing file and it would not be created.
    if (in.good() || in.eof()) {
      if (old.size() == bytes.size() && std::equal(old.begin(), old.end(), bytes.begin(),
                                                   [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
        return;
      }
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(path + ": cannot write");
}

}  // namespace content
