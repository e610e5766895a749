/*
 * Turns the command line into a RunnerOptions or one error message. ParseOptions walks argv with a
 * single index: it takes options while arguments begin with two dashes, then joins whatever
 * follows into the program's tail. Options with an argument fetch it through a shared helper,
 * check it and store it, and the first bad one ends the parse. Rules that span several options,
 * the default frame selection and the clash of output files, wait until the loop is over.
 * InFrameRanges tests a frame number against ranges in the form ParseFrames stores.
 */
#include "host/runner_options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "host/strict_number.h"

namespace host {
namespace {

// The same file, when both exist, or the same path once made absolute.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // Device and inode also match for hard links and symbolic links to one file, which comparing
  // names would miss.
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  std::error_code ea, eb;
  // Reached when either stat fails, as for an output file not created yet. A weakly canonical path
  // need not exist in full, so x.out and ./x.out still compare equal.
  auto pa = std::filesystem::weakly_canonical(std::filesystem::absolute(a), ea);
  auto pb = std::filesystem::weakly_canonical(std::filesystem::absolute(b), eb);
  return ea || eb ? a == b : pa == pb;
}

// std::getline yields nothing after a final separator, so "1,2," gives two items, while "1,,2"
// gives three with an empty one in the middle. An empty string gives no items, which ParseFrames
// refuses.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(s);
  while (std::getline(in, cur, sep)) out.push_back(cur);
  return out;
}

// Appends ranges as it goes, so items before a bad one stay in `o`; ParseOptions then discards the
// whole object. "5,10-20" stores (5,5) and (10,20). Ranges are neither sorted nor merged.
bool ParseFrames(const std::string& list, RunnerOptions& o) {
  if (list == "all") {
    o.png_all = true;
    return true;
  }
  std::vector<std::string> items = Split(list, ',');
  if (items.empty()) return false;
  for (const std::string& item : items) {
    // With a dash, the first number becomes the lower bound for the second, so 20-10 is refused
    // and a stored pair has first <= last.
    auto dash = item.find('-');
    uint64_t a, b;
    if (dash == std::string::npos) {
      if (!ParseStrict(item, 0, kMaxScriptFrame, a)) return false;
      b = a;
    } else if (!ParseStrict(item.substr(0, dash), 0, kMaxScriptFrame, a) ||
               !ParseStrict(item.substr(dash + 1), a, kMaxScriptFrame, b)) {
      return false;
    }
    o.png_frames.emplace_back(a, b);
  }
  return true;
}

}  // namespace

// Scans the ranges in order, so they may overlap. An empty list matches nothing, and png_all is
// not consulted here: the caller has to test that flag itself.
bool InFrameRanges(const std::vector<std::pair<uint64_t, uint64_t>>& ranges, uint64_t n) {
  for (const auto& [first, last] : ranges)
    if (n >= first && n <= last) return true;
  return false;
}

// The defaults and limits in this text are typed out by hand, so a change to RunnerOptions or to a
// check in ParseOptions needs the same change here.
const char* UsageText() {
  return "usage: kalvorendium [machine options] [ARGS...]\n"
         "Boots the virtual PC at the DOS prompt and runs !KV.EXE with ARGS.\n"
         "\n"
         "machine options:\n"
         "  --headless            no window and no sound device; virtual time, as fast as it goes\n"
         "  --max-frames N        stop after N frames (exit status 124)\n"
         "  --keys SCRIPT         key events at frames: FRAME:KEY+ (press) or FRAME:KEY- (release),\n"
         "                        comma-separated; @FILE+N counts N frames from the Exec of FILE\n"
         "                        (@FILE#2+N from its second Exec); KEY is a name (Space, Del,\n"
         "                        KpDel, Esc, Enter, A..Z, 0..9, F1..F12, Up, ...) or a hex scan code\n"
         "  --png DIR             write displayed frames as PNG files into DIR\n"
         "  --png-frames LIST     which frames: N, N-M, comma-separated, or all (default: all)\n"
         "  --trace FILE          write a trace, one JSON object a line\n"
         "  --wav FILE            write the sound card's output (48,000 Hz, 16-bit mono)\n"
         "  --program FILE        run FILE instead of !KV.EXE\n"
         "  --drive DIR           the current DOS directory (default: the program files' directory)\n"
         "  --memory KB           conventional memory (default 640)\n"
         "  --cpu TYPE            8086, 80186, 80286 or 80386 (default 80386)\n"
         "  --display TYPE        what the BIOS reports: vga, vga-mono, ega, mda or none (default vga)\n"
         "  --sound none          no sound card\n"
         "  --sb-port HEX         the card's base port (default 220)\n"
         "  --sb-irq N            the card's interrupt (default 7)\n"
         "  --fault drive-not-ready:N\n"
         "                        the next N loads of a program file raise a critical error\n"
         "  --help                this text\n";
}

std::optional<RunnerOptions> ParseOptions(int argc, char** argv, const std::string& show_dir,
                                          std::string& error) {
  RunnerOptions o;
  o.machine.drive = show_dir;
  int i = 1;
  // Moves `i` onto the argument it returns; the loop's own increment then steps past it. An empty
  // argument counts as missing.
  auto value = [&](const std::string& name) -> std::optional<std::string> {
    if (i + 1 >= argc || argv[i + 1][0] == '\0') {
      error = name + " needs a value";
      return std::nullopt;
    }
    return std::string(argv[++i]);
  };
  // Keeps a message that is already set, so "needs a value" wins over the branch's general text.
  // This relies on `error` being empty when ParseOptions is called.
  auto fail = [&](const std::string& message) -> std::optional<RunnerOptions> {
    if (error.empty()) error = message;
    return std::nullopt;
  };
  bool png_frames_given = false;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    // The first argument without two dashes ends the options, so "-x" goes to the program, and so
    // does a "--headless" that comes after it.
    if (a.rfind("--", 0) != 0) break;
    uint64_t n;
    // A bare "--" is skipped itself, which lets the program's own first argument begin with two
    // dashes.
    if (a == "--") {
      ++i;
      break;
    } else if (a == "--help") {
      // Parsing goes on after this flag, so a bad option behind it still makes the call fail.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--max-frames") {
      auto v = value(a);
      if (!v || !ParseStrict(*v, 1, kMaxScriptFrame, n))
        return fail("--max-frames takes a number of frames from 1 to " +
                    std::to_string(kMaxScriptFrame));
      o.machine.max_frames = n;
    } else if (a == "--keys") {
      auto v = value(a);
      if (!v || !ParseKeyScript(*v, o.keys, error)) return std::nullopt;
    } else if (a == "--png") {
      auto v = value(a);
      if (!v) return std::nullopt;
      struct stat st;
      // Checked during parsing, so that a wrong directory is reported before any frame is made.
      if (::stat(v->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail("--png " + *v + ": no such directory");
      if (::access(v->c_str(), W_OK) != 0) return fail("--png " + *v + ": cannot write into it");
      o.png_dir = *v;
    } else if (a == "--png-frames") {
      auto v = value(a);
      if (!v || !ParseFrames(*v, o))
        return fail("bad --png-frames list: N or N-M (N <= M <= " + std::to_string(kMaxScriptFrame) +
                    "), comma-separated, or all");
      png_frames_given = true;
    } else if (a == "--trace") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.trace_path = *v;
    } else if (a == "--wav") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.wav_path = *v;
    } else if (a == "--program") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.program = *v;
    } else if (a == "--drive") {
      auto v = value(a);
      if (!v) return std::nullopt;
      struct stat st;
      if (::stat(v->c_str(), &st) != 0) return fail("--drive " + *v + ": no such directory");
      if (!S_ISDIR(st.st_mode)) return fail("--drive " + *v + ": not a directory");
      o.machine.drive = *v;
    } else if (a == "--memory") {
      auto v = value(a);
      if (!v || !ParseStrict(*v, 0, UINT64_MAX, n) || n < 64 || n > 640) return fail("--memory takes 64 to 640 (KB)");
      o.machine.memory_kb = uint32_t(n);
    } else if (a == "--cpu") {
      auto v = value(a);
      if (!v) return std::nullopt;
      if (*v == "8086") o.machine.cpu = pc::Cpu::k8086;
      else if (*v == "80186") o.machine.cpu = pc::Cpu::k80186;
      else if (*v == "80286") o.machine.cpu = pc::Cpu::k80286;
      else if (*v == "80386") o.machine.cpu = pc::Cpu::k80386;
      else return fail("--cpu takes 8086, 80186, 80286 or 80386");
    } else if (a == "--display") {
      auto v = value(a);
      if (!v) return std::nullopt;
      if (*v == "vga") o.machine.display = pc::Display::kVga;
      else if (*v == "vga-mono") o.machine.display = pc::Display::kVgaMono;
      else if (*v == "ega") o.machine.display = pc::Display::kEga;
      else if (*v == "mda") o.machine.display = pc::Display::kMda;
      else if (*v == "none") o.machine.display = pc::Display::kNone;
      else return fail("--display takes vga, vga-mono, ega, mda or none");
    } else if (a == "--sound") {
      auto v = value(a);
      if (!v) return std::nullopt;
      if (*v == "none") o.machine.sound_card = false;
      else if (*v == "sb") o.machine.sound_card = true;
      else return fail("--sound takes none or sb");
    } else if (a == "--sb-port") {
      auto v = value(a);
      // Read in base 16: "220" becomes 0x220, which is 544. The upper limit keeps the cast to
      // uint16_t from losing bits.
      if (!v || !ParseStrict(*v, 0, UINT64_MAX, n, 16) || n > 0xFFFF) return fail("bad --sb-port (hex)");
      o.machine.sb_port = uint16_t(n);
    } else if (a == "--sb-irq") {
      auto v = value(a);
      if (!v || !ParseStrict(*v, 0, UINT64_MAX, n) || n > 15) return fail("bad --sb-irq");
      o.machine.sb_irq = uint8_t(n);
    } else if (a == "--fault") {
      auto v = value(a);
      if (!v) return std::nullopt;
      const std::string prefix = "drive-not-ready:";
      // The prefix has 16 characters, so "drive-not-ready:3" leaves "3" to parse. The limit of
      // 1000000 also keeps the cast to int in range.
      if (v->rfind(prefix, 0) != 0 || !ParseStrict(v->substr(prefix.size()), 0, UINT64_MAX, n) || n > 1000000)
        return fail("--fault takes drive-not-ready:N");
      o.machine.fault_drive_not_ready = int(n);
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  // Waits for the end of the loop because --png-frames may come before or after --png.
  if (!o.png_dir.empty() && !png_frames_given) o.png_all = true;
  for (; i < argc; ++i) {
    // Arguments are joined with single spaces and quoting is not restored: "a" and "b c" become "a
    // b c".
    if (!o.tail.empty()) o.tail += ' ';
    o.tail += argv[i];
  }
  // Tested last, since the two options can come in either order and two writers on one file would
  // spoil each other's output.
  if (!o.trace_path.empty() && !o.wav_path.empty() && SameFile(o.trace_path, o.wav_path)) {
    error = "--trace and --wav name the same file " + o.wav_path;
    return std::nullopt;
  }
  return o;
}

}  // namespace host
