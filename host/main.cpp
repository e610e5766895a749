// kalvorendium: boots the virtual PC at the DOS prompt and runs the show's
// loader (or another program file) on it.
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/cp437.h"
#include "host/headless_frontend.h"
#include "host/options.h"
#include "pc/core/exit_events.h"
#include "pc/core/machine.h"

namespace {

// The directory that holds this executable: the program files lie beside it.
std::string ShowDirectory(const char* argv0) {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string path = n > 0 ? std::string(buf, size_t(n)) : std::string(argv0);
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// What a user at the DOS prompt would see when the machine ends in text mode.
void PrintTextScreen(pc::Machine& m) {
  if (!m.TextMode()) return;
  uint8_t cells[80 * 25 * 2];
  for (uint32_t i = 0; i < sizeof cells; ++i) cells[i] = m.Peek(0xB8000 + i);
  std::string lines = host::TextScreenLines(cells);
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = host::ParseOptions(argc, argv, ShowDirectory(argv[0]), error);
  if (!options) {
    std::fprintf(stderr, "kalvorendium: %s\n%s", error.c_str(), host::UsageText());
    return 2;
  }
  if (options->help) {
    std::fputs(host::UsageText(), stdout);
    return 0;
  }
  if (!options->headless) {
    std::fprintf(stderr, "kalvorendium: no window support in this build; use --headless\n");
    return 2;
  }

  host::HeadlessFrontend frontend(options->png_dir, options->png_frames, options->png_all,
                                  options->wav_path);
  if (!frontend.ok()) return 2;
  pc::Machine machine(options->machine, &frontend);
  if (!options->trace_path.empty() && !machine.trace().Open(options->trace_path)) {
    std::fprintf(stderr, "kalvorendium: cannot write %s\n", options->trace_path.c_str());
    return 2;
  }
  std::string tail = options->tail.empty() ? std::string() : " " + options->tail;
  int status;
  try {
    status = machine.Run(options->program, tail);
  } catch (const pc::MachineStop& stop) {
    PrintTextScreen(machine);
    std::fprintf(stderr, "kalvorendium: %s\n", stop.message.c_str());
    return stop.status;
  }
  PrintTextScreen(machine);
  return status;
}
