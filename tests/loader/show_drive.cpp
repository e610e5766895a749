/*
 * Runs !KV.EXE on an emulated machine over a temporary drive directory and gathers what the tests
 * assert on. ShowDrive::Run builds the machine, plays a key script into it and copies its final
 * state into a ShowRun. The trace file and the console text are parsed once the machine is gone,
 * giving the events and the part reports. A ChildWatcher handed to Run snapshots the video state
 * as a part starts, and its callback lets a test change the drive mid-run. The directory lives as
 * long as its ShowDrive, so changes to its files carry over from one run to the next.
 */
#include "tests/loader/show_drive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/runner_options.h"
#include "kv_data_loader.h"
#include "pc/bios/bios.h"
#include "pc/core/exit_events.h"
#include "pc/core/trace.h"
#include "pc/core/trace_reader.h"

namespace fs = std::filesystem;

namespace loadertest {
namespace {

constexpr uint16_t kBuiltinVectorBase = 0xE000;  // the machine's F000:E000+n
constexpr uint16_t kBiosSeg = 0xF000;

std::vector<uint8_t> Bytes(const std::string& hex) {
  std::vector<uint8_t> out;
  std::istringstream in(hex);
  std::string b;
  while (in >> b) out.push_back(uint8_t(std::stoul(b, nullptr, 16)));
  return out;
}

// A shorter line leaves the remaining bytes zero, and bytes past the 32nd are dropped.
std::array<uint8_t, 32> Block(const std::string& hex) {
  std::array<uint8_t, 32> out{};
  auto b = Bytes(hex);
  for (size_t i = 0; i < out.size() && i < b.size(); ++i) out[i] = b[i];
  return out;
}

// A header line opens a report and the cpu and plane lines after it fill that last report; such
// lines before the first header are ignored.
std::vector<PartReport> ParseReports(const std::string& out) {
  std::vector<PartReport> reports;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The name takes seven characters: in "!kv.{2} mode ..." the digit is at index 5 and the
    // values start at index 7.
    if (line.rfind("!kv.{", 0) == 0 && line.size() > 7) {
      PartReport r;
      r.digit = line[5] - '0';
      unsigned mode, mask, mem, read;
      if (std::sscanf(line.c_str() + 7, " mode %x mapmask %x memmode %x readmap %x", &mode, &mask,
                      &mem, &read) == 4) {
        r.mode = uint8_t(mode), r.map_mask = uint8_t(mask), r.memory_mode = uint8_t(mem),
        r.read_map = uint8_t(read);
      }
      reports.push_back(r);
    } else if (line.rfind("cpu ", 0) == 0 && !reports.empty()) {
      reports.back().cpu = Block(line.substr(4));
    } else if (line.rfind("plane", 0) == 0 && line.size() > 7 && !reports.empty()) {
      // Created at the first plane line, so a report without such lines keeps planes empty, which
      // the tests tell apart from zeroed planes.
      if (!reports.back().planes) reports.back().planes.emplace();
      (*reports.back().planes)[size_t(line[5] - '0')] = Block(line.substr(7));
    }
  }
  return reports;
}

bool Field(const std::string& line, const std::string& key, std::string& value) {
  return pc::TraceField(line, key, value);
}

// The first key found, in the order tested here, decides the kind of a line. Lines with none of
// the keys are skipped, and fields absent from a line stay zero.
std::vector<TraceEvent> ParseTrace(const fs::path& path) {
  std::vector<TraceEvent> events;
  std::ifstream in(path);
  std::string line, v;
  while (std::getline(in, line)) {
    TraceEvent e{};
    if (Field(line, "frame", v)) {
      e.kind = TraceEvent::Frame;
      e.frame = std::stoull(v);
      if (Field(line, "dac", v)) e.dac = uint32_t(std::stoul(v));
      if (Field(line, "screen", v)) e.screen = uint32_t(std::stoul(v));
      if (Field(line, "start", v)) e.start = uint32_t(std::stoul(v));
    } else if (Field(line, "exec", v)) {
      e.kind = TraceEvent::Exec;
      e.file = v;
    } else if (Field(line, "exit", v)) {
      e.kind = TraceEvent::Exit;
      e.file = v;
      if (Field(line, "code", v)) e.code = std::stoi(v);
    } else if (Field(line, "voice", v)) {
      e.kind = TraceEvent::Voice;
      auto num = [&](const char* k) {
        std::string s;
        return Field(line, k, s) ? uint16_t(std::stoul(s)) : uint16_t(0);
      };
      e.voice = VoiceCall{num("voice"), num("ax"), num("es"), num("di"), num("result")};
    } else if (Field(line, "key", v)) {
      e.kind = TraceEvent::Key;
    } else {
      continue;
    }
    events.push_back(e);
  }
  return events;
}

}  // namespace

std::string PartFile(int digit) { return "!kv.{" + std::to_string(digit) + "}"; }

// --- ChildWatcher ------------------------------------------------------------

void ChildWatcher::OnFrame(const pc::DisplayFrame& frame) {
  if (!machine_) return;
  bool child = machine_->depth() >= 2;
  // Acts on the change from loader to part, so a part is recorded once, at its first frame. A
  // loader frame has to come between two parts for the second to count as a new start.
  if (child && !in_child_) {
    ChildStart start;
    start.last_loader_frame = last_loader_frame_;
    for (int p = 0; p < 4; ++p) {
      start.planes[size_t(p)].resize(65536);
      // The counter is wider than the address because a 16-bit one would wrap before reaching
      // 65536 and the loop would not end.
      for (uint32_t a = 0; a < 65536; ++a)
        start.planes[size_t(p)][a] = machine_->vga().Plane(p, uint16_t(a));
    }
    pc::Vga& vga = machine_->vga();
    for (uint8_t i = 0; i < 8; ++i) start.sequencer[i] = vga.Sequencer(i);
    for (uint8_t i = 0; i < 16; ++i) start.graphics[i] = vga.GraphicsController(i);
    for (uint8_t i = 0; i < 32; ++i) start.crtc[i] = vga.Crtc(i);
    start.line_compare = vga.LineCompare();
    start.start_address = vga.StartAddress();
    children_.push_back(std::move(start));
    // Called after the push, so the first part is number 1 and its snapshot is already stored.
    if (on_child) on_child(int(children_.size()));
  }
  in_child_ = child;
  // Kept from loader frames alone, so the next snapshot holds the last picture shown before the
  // part took over.
  if (!child && frame.graphics && frame.rgb)
    last_loader_frame_.assign(frame.rgb, frame.rgb + pc::Vga::kWidth * pc::Vga::kHeight * 3);
}

// --- ShowRun -------------------------------------------------------------------

std::vector<std::string> ShowRun::Execs() const {
  std::vector<std::string> out;
  for (const TraceEvent& e : trace)
    if (e.kind == TraceEvent::Exec && e.file != "!KV.EXE") out.push_back(e.file);
  return out;
}

std::vector<VoiceCall> ShowRun::VoiceCalls() const {
  std::vector<VoiceCall> out;
  for (const TraceEvent& e : trace)
    if (e.kind == TraceEvent::Voice) out.push_back(e.voice);
  return out;
}

// Rows count from 1. A row out of range gives an empty string, the same as a blank one.
std::string ShowRun::Row(int row) const {
  if (row < 1 || row > int(screen.size())) return {};
  std::string r = screen[size_t(row - 1)];
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

// Blank rows still add their newline: Rows(1, 2) with text in row 1 alone gives the text and two
// newlines.
std::string ShowRun::Rows(int from, int to) const {
  std::string out;
  for (int r = from; r <= to; ++r) out += Row(r) + "\n";
  return out;
}

// Each vector must again hold its built-in address, segment in the high word: vector 0x21 has to
// read 0xF000E021.
bool ShowRun::MachineAsBefore() const {
  for (uint32_t n = 0; n < 256; ++n)
    if (vectors[n] != ((uint32_t(kBiosSeg) << 16) | uint16_t(kBuiltinVectorBase + n))) return false;
  // Bit 1 of the interrupt mask is IRQ 1, the keyboard; set, it would leave the keyboard masked
  // after the loader has ended.
  return text_mode && video_mode == 3 && !(pic_mask & 0x02);
}

// --- ShowDrive -----------------------------------------------------------------

ShowDrive::ShowDrive(PartFiles parts) {
  // The process id separates test processes running side by side, the counter the drives within
  // one process. Leftovers under the same name are cleared first.
  dir_ = fs::temp_directory_path() /
         ("kv-loader-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  fs::copy_file(fs::path(KV_SHOW_DIR) / "!KV.EXE", dir_ / "!KV.EXE");
  fs::path from = parts == PartFiles::Show ? fs::path(KV_SHOW_DIR) : fs::path(KV_STANDINS);
  for (int d = 0; d < 5; ++d) fs::copy_file(from / PartFile(d), dir_ / PartFile(d));
}

ShowDrive::~ShowDrive() { fs::remove_all(dir_); }

void ShowDrive::Remove(const std::string& name) { fs::remove(dir_ / name); }

void ShowDrive::ReadOnly(const std::string& name) { ::chmod((dir_ / name).c_str(), 0444); }

void ShowDrive::Write(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream(dir_ / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Stores the code as decimal text without a newline, so 211 becomes three bytes. The file stays
// for all later runs on this drive.
void ShowDrive::SetExitCode(int digit, int code) {
  std::string text = std::to_string(code);
  Write("EXITCODE.{" + std::to_string(digit) + "}", std::vector<uint8_t>(text.begin(), text.end()));
}

ShowRun ShowDrive::Run(const std::string& args, pc::MachineOptions o, const std::string& keys,
                       ChildWatcher* watcher) const {
  o.drive = dir_.string();
  std::vector<host::KeyEvent> key_events;
  if (!keys.empty()) {
    std::string error;
    EXPECT_TRUE(host::ParseKeyScript(keys, key_events, error)) << error;
  }
  // Lies beside the directory, not in it, so the trace does not appear among the files of the
  // emulated drive.
  fs::path trace_path = dir_.string() + ".trace";
  ShowRun run;
  {
    pc::Machine m(o, watcher);
    // Has to precede m.Run, since OnFrame ignores frames while no machine is attached.
    if (watcher) watcher->Attach(&m);
    EXPECT_TRUE(m.trace().Open(trace_path.string()));
    pc::StringConsole console;
    m.SetConsoleOutput(&console);
    host::KeyScript script(m, key_events);
    try {
      // A DOS command tail starts with the blank after the program name, so "/?" is passed as "
      // /?"; no arguments give an empty tail.
      run.code = m.Run("!KV.EXE", args.empty() ? std::string() : " " + args);
    } catch (const pc::MachineStop& stop) {
      // A stopped machine is a result too, as when the loader waits for a key that does not come;
      // its state is still collected below.
      run.code = stop.status;
      run.stopped = true;
    }
    m.trace().Close();
    run.out = console.text;
    // Detached while the machine still exists, so the watcher is not left pointing at a destroyed
    // one.
    if (watcher) watcher->Attach(nullptr);
    run.text_mode = m.TextMode();
    // The BIOS data area keeps the current video mode at 0040:0049.
    run.video_mode = m.Peek(0x449);
    run.pic_mask = m.PicMask();
    run.cursor_visible = m.bios().CursorVisible();
    // Real-mode vectors are four bytes, offset first and low byte first: vector 0x21 lies at 0x84,
    // and bytes 21 E0 00 F0 become 0xF000E021.
    for (uint32_t n = 0; n < 256; ++n)
      run.vectors[n] = uint32_t(m.Peek(n * 4 + 2) | m.Peek(n * 4 + 3) << 8) << 16 |
                       uint32_t(m.Peek(n * 4) | m.Peek(n * 4 + 1) << 8);
    pc::TextScreen screen = m.ReadTextScreen();
    for (int r = 0; r < pc::TextScreen::kRows; ++r) {
      std::string row;
      for (int c = 0; c < pc::TextScreen::kColumns; ++c) row += char(screen.Char(r, c));
      run.screen.push_back(row);
    }
  }
  run.trace = ParseTrace(trace_path);
  fs::remove(trace_path);
  run.reports = ParseReports(run.out);
  return run;
}

uint32_t DacCrc(const std::array<uint8_t, 768>& palette) {
  return pc::Crc32(palette.data(), palette.size());
}

// Takes 768 entries, three components for each of 256 colours, in the form DacCrc accepts.
std::array<uint8_t, 768> TitlePalette() {
  std::array<uint8_t, 768> p{};
  for (size_t i = 0; i < p.size(); ++i) p[i] = kTitlePalette[i];
  return p;
}

}  // namespace loadertest
