// Runs the loader on the machine in this process, from a scratch DOS
// directory that holds !KV.EXE and the report stand-ins, and collects what
// a test looks at afterwards: exit code, text screen, interrupt vectors,
// keyboard mask, video mode, the trace and the stand-ins' reports.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pc/core/frontend.h"
#include "pc/core/machine.h"
#include "pc/core/machine_options.h"

namespace loadertest {

// What a report stand-in printed at its start.
struct PartReport {
  int digit = -1;
  uint8_t mode = 0, map_mask = 0, memory_mode = 0, read_map = 0;
  std::array<uint8_t, 32> cpu{};                      // A000:FFE0-FFFF as read
  std::optional<std::array<std::array<uint8_t, 32>, 4>> planes;  // unchained layouts
};

struct VoiceCall {
  uint16_t fn, ax, es, di, result;
};

// One event of the trace, in order: a frame, an Exec, an exit, a driver call.
struct TraceEvent {
  enum Kind { Frame, Exec, Exit, Voice, Key } kind;
  uint64_t frame = 0;   // Frame
  uint32_t dac = 0;     // Frame: CRC of the DAC
  uint32_t screen = 0;  // Frame: CRC of the displayed screen
  uint32_t start = 0;   // Frame: the display start address latched for it
  std::string file;     // Exec, Exit
  int code = 0;         // Exit
  VoiceCall voice{};    // Voice
};

// Watches the frames: which program level runs, and what the screen and
// video memory held when a part program (a child of the loader) began.
// Children are told apart by the loader's frames between them, so the
// logo preparer and the final part, which run back to back, count as one:
// the periods are 1 !kv.{0}, 2 !kv.{2}, 3 !kv.{4} and !kv.{3}, 4 !kv.{0}.
class ChildWatcher final : public pc::Frontend {
 public:
  struct ChildStart {
    std::vector<uint8_t> last_loader_frame;  // RGB of the last frame before the child began
    std::array<std::vector<uint8_t>, 4> planes;  // video memory at the child's first frame
    std::array<uint8_t, 8> sequencer{};          // registers then
    std::array<uint8_t, 16> graphics{};
    std::array<uint8_t, 32> crtc{};
    uint16_t line_compare = 0;
    uint16_t start_address = 0;
  };
  // Called at the first frame of the n-th period (1-based).
  std::function<void(int n)> on_child;

  void Attach(pc::Machine* m) { machine_ = m; }
  pc::Machine* machine() const { return machine_; }
  const std::vector<ChildStart>& children() const { return children_; }

  bool WantsFrames() const override { return true; }
  void OnFrame(const pc::DisplayFrame& frame) override;
  bool WantsAudio() const override { return false; }
  void OnAudio(const int16_t*, size_t) override {}
  pc::Nanos Idle(pc::Nanos, pc::Nanos target) override { return target; }

 private:
  pc::Machine* machine_ = nullptr;
  std::vector<uint8_t> last_loader_frame_;
  bool in_child_ = false;
  std::vector<ChildStart> children_;
};

struct ShowRun {
  int code = 0;          // the loader's exit code, or the status of a machine stop
  bool stopped = false;  // the machine stopped (waiting for a key, frame limit)
  std::string out;       // what the programs wrote to DOS standard output
  std::vector<std::string> screen;  // 25 rows of 80 characters (code page 437)
  bool text_mode = false;
  uint8_t video_mode = 0;
  uint8_t pic_mask = 0;
  bool cursor_visible = false;
  std::array<uint32_t, 256> vectors{};  // segment << 16 | offset
  std::vector<TraceEvent> trace;
  std::vector<PartReport> reports;

  std::vector<std::string> Execs() const;  // the part files run, in order
  std::vector<VoiceCall> VoiceCalls() const;
  // Text rows 1..25 with trailing blanks cut.
  std::string Row(int row) const;
  // Rows from..to, each with trailing blanks cut and ended by '\n'.
  std::string Rows(int from, int to) const;
  // Every interrupt vector as the machine set it at boot, IRQ1 unmasked,
  // BIOS text mode 3.
  bool MachineAsBefore() const;
};

// Which part files a ShowDrive holds beside !KV.EXE.
enum class PartFiles {
  ReportStandins,  // the stand-ins that report what they find
  Show,            // the show's own part files
};

// A scratch DOS directory with !KV.EXE and five part files.
class ShowDrive {
 public:
  explicit ShowDrive(PartFiles parts = PartFiles::ReportStandins);
  ~ShowDrive();
  ShowDrive(const ShowDrive&) = delete;
  ShowDrive& operator=(const ShowDrive&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  void Remove(const std::string& name);
  void ReadOnly(const std::string& name);
  void Write(const std::string& name, const std::vector<uint8_t>& bytes);
  // The report stand-in !kv.{digit} ends with `code`.
  void SetExitCode(int digit, int code);

  // Runs "!KV.EXE" with `args` on a machine with options `o` (its drive
  // set to this directory) and `keys` as the key script.
  ShowRun Run(const std::string& args, pc::MachineOptions o = {}, const std::string& keys = {},
              ChildWatcher* watcher = nullptr) const;

 private:
  std::filesystem::path dir_;
  static inline int counter_ = 0;
};

// The part file names "!kv.{d}".
std::string PartFile(int digit);

// The expected frame CRC of a DAC holding `palette`.
uint32_t DacCrc(const std::array<uint8_t, 768>& palette);
std::array<uint8_t, 768> TitlePalette();

}  // namespace loadertest
