// kalvorendium: boots the virtual PC at the DOS prompt and runs the show's
// loader (or another program file) on it.
#include <limits.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/cp437.h"
#include "host/headless_frontend.h"
#include "host/key_script.h"
#include "host/runner_options.h"
#include "host/realtime_frontend.h"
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
  pc::TextScreen text = m.ReadTextScreen();
  host::TextScreen screen;
  screen.cells = text.cells;
  screen.cursor_col = text.cursor_col;
  screen.cursor_row = text.cursor_row;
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

// DOS's console output: the runner's standard output.
class StdoutConsole final : public pc::ConsoleOutput {
 public:
  size_t Write(const char* data, size_t n) override {
    size_t done = 0;
    while (done < n) {
      ssize_t w = ::write(STDOUT_FILENO, data + done, n - done);
      if (w <= 0) break;  // a full disk: DOS reports fewer bytes written
      done += size_t(w);
    }
    return done;
  }
};

// An output file that could not be written.
constexpr int kOutputFailedStatus = 74;

struct Outcome {
  int status = 0;
  std::string message;
};

// Runs the machine to its end: the program's exit code, or the stop's
// status and message.
// DOS puts a blank before the arguments in the command tail.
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

// The text screen, the stop's message, the key events that never fired
// and every output that failed; an output failure makes the status
// non-zero.
int Finish(pc::Machine& machine, const Outcome& outcome, bool screen_shown_live,
           const host::KeyScript& keys, const host::RunnerOptions& options,
           std::vector<std::string> failures) {
  if (!screen_shown_live) PrintTextScreen(machine);
  if (!outcome.message.empty()) std::fprintf(stderr, "kalvorendium: %s\n", outcome.message.c_str());
  std::vector<std::string> unfired = keys.Unfired();
  if (!unfired.empty()) {
    std::string list;
    for (const std::string& k : unfired) list += (list.empty() ? "" : ", ") + k;
    std::fprintf(stderr, "kalvorendium: key events that never fired: %s\n", list.c_str());
  }
  if (machine.trace().enabled() || machine.trace().failed()) {
    if (!machine.trace().Close()) {
      failures.push_back("cannot write " + options.trace_path + ": " + machine.trace().error());
      // A cut trace is not left pretending to be whole (a device stays).
      struct stat st;
      if (::stat(options.trace_path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        std::remove(options.trace_path.c_str());
    }
  }
  for (const std::string& f : failures) std::fprintf(stderr, "kalvorendium: %s\n", f.c_str());
  return failures.empty() || outcome.status != 0 ? outcome.status : kOutputFailedStatus;
}

bool OpenTrace(pc::Machine& machine, const host::RunnerOptions& options) {
  if (options.trace_path.empty() || machine.trace().Open(options.trace_path)) return true;
  std::fprintf(stderr, "kalvorendium: cannot write %s: %s\n", options.trace_path.c_str(),
               machine.trace().error().c_str());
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
  pc::Machine machine(options.machine, frontend.get());
  StdoutConsole console;
  machine.SetConsoleOutput(&console);
  host::KeyScript keys(machine, options.keys);
  if (!OpenTrace(machine, options)) return 2;
  Outcome outcome;
  std::thread worker([&] { outcome = RunMachine(machine, options); });
  frontend->RunEventLoop(machine);
  worker.join();
  auto final_screen = FinalTextScreen(machine);
  bool live = frontend->LeaveTerminal(final_screen ? &*final_screen : nullptr);
  return Finish(machine, outcome, live, keys, options, {});
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = host::ParseOptions(argc, argv, ShowDirectory(argv[0]), error);
  if (!options) {
    // One line; --help lists the options.
    std::fprintf(stderr, "kalvorendium: %s (--help lists the options)\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(host::UsageText(), stdout);
    return 0;
  }
  if (!options->headless) return RunRealtime(*options);

  host::HeadlessFrontend frontend(options->png_dir, options->png_frames, options->png_all,
                                  options->wav_path);
  if (!frontend.ok()) {
    std::fprintf(stderr, "kalvorendium: %s\n", frontend.failures().front().c_str());
    return 2;
  }
  pc::Machine machine(options->machine, &frontend);
  StdoutConsole console;
  machine.SetConsoleOutput(&console);
  host::KeyScript keys(machine, options->keys);
  if (!OpenTrace(machine, *options)) return 2;
  Outcome outcome = RunMachine(machine, *options);
  return Finish(machine, outcome, false, keys, *options, frontend.failures());
}
