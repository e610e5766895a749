// kalvorendium: boots the virtual PC at the DOS prompt and runs the show's
// loader (or another program file) on it.
#include <limits.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "host/cp437.h"
#include "host/headless_frontend.h"
#include "host/options.h"
#include "host/sdl/sdl_frontend.h"
#include "host/terminal/ansi_screen.h"
#include "host/terminal/terminal_session.h"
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

// What a user at the DOS prompt would see when the machine ends in text
// mode: on a terminal the whole screen in its colours, elsewhere its rows as
// plain lines for scripts.
std::optional<host::TextScreen> FinalTextScreen(pc::Machine& m) {
  if (!m.TextMode()) return std::nullopt;
  host::TextScreen screen;
  for (uint32_t i = 0; i < screen.cells.size(); ++i) screen.cells[i] = m.Peek(0xB8000 + i);
  screen.cursor_col = m.Peek(0x450);
  screen.cursor_row = m.Peek(0x451);
  return screen;
}

void PrintTextScreen(pc::Machine& m) {
  auto final_screen = FinalTextScreen(m);
  if (!final_screen) return;
  const host::TextScreen& screen = *final_screen;
  std::string out;
  winsize size{};
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col) {
    host::AnsiScreen ansi(size.ws_col, size.ws_row ? size.ws_row : 25);
    out = ansi.Draw(screen) + ansi.Leave();
  } else {
    out = host::TextScreenLines(screen.cells.data());
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

struct Outcome {
  int status = 0;
  std::string message;
};

// Runs the machine to its end: the program's exit code, or the stop's
// status and message.
Outcome RunMachine(pc::Machine& machine, const host::RunnerOptions& options) {
  std::string tail = options.tail.empty() ? std::string() : " " + options.tail;
  try {
    return Outcome{machine.Run(options.program, tail), {}};
  } catch (const pc::MachineStop& stop) {
    return Outcome{stop.status, stop.message};
  } catch (const std::exception& e) {
    return Outcome{70, std::string("the machine failed: ") + e.what()};
  }
}

int Finish(pc::Machine& machine, const Outcome& outcome, bool screen_shown_live) {
  if (!screen_shown_live) PrintTextScreen(machine);
  if (!outcome.message.empty()) std::fprintf(stderr, "kalvorendium: %s\n", outcome.message.c_str());
  return outcome.status;
}

bool OpenTrace(pc::Machine& machine, const host::RunnerOptions& options) {
  if (options.trace_path.empty() || machine.trace().Open(options.trace_path)) return true;
  std::fprintf(stderr, "kalvorendium: cannot write %s\n", options.trace_path.c_str());
  return false;
}

// The window, the sound device and the keys: the machine on its own thread,
// paced to the wall clock, the window's events on this one.
int RunRealtime(host::RunnerOptions& options) {
  std::string problem;
  auto frontend = host::CreateSdlFrontend(host::SdlOptions{}, problem);
  if (!frontend) {
    std::fprintf(stderr, "kalvorendium: cannot start the real-time front end: %s\n", problem.c_str());
    return 2;
  }
  options.machine.realtime = true;
  pc::Machine machine(options.machine, frontend.get());
  if (!OpenTrace(machine, options)) return 2;
  Outcome outcome;
  std::thread worker([&] { outcome = RunMachine(machine, options); });
  frontend->RunEventLoop(machine);
  worker.join();
  auto final_screen = FinalTextScreen(machine);
  bool live = frontend->LeaveTerminal(final_screen ? &*final_screen : nullptr);
  return Finish(machine, outcome, live);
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
  if (!options->headless) return RunRealtime(*options);

  host::HeadlessFrontend frontend(options->png_dir, options->png_frames, options->png_all,
                                  options->wav_path);
  if (!frontend.ok()) return 2;
  pc::Machine machine(options->machine, &frontend);
  if (!OpenTrace(machine, *options)) return 2;
  return Finish(machine, RunMachine(machine, *options), false);
}
