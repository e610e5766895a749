// Test harness: the show from the loader on, in this process, from a
// scratch DOS directory that holds !KV.EXE, the real !kv.{0} and report
// stand-ins for the other parts. It keeps every frame's DAC, display start
// and program depth, the trace's Exec, exit and voice events with their
// frames, what the programs wrote to standard output, and the Mailbox bytes
// that the stand-in of !kv.{1} found in each plane.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pc/core/machine_options.h"

namespace introtest {

struct Frame {
  uint64_t number = 0;
  std::array<uint8_t, 768> dac{};
  uint16_t start = 0;  // CRTC start address
  int depth = 0;       // 1 the loader, 2 the intro program, 3 its child
};

struct Event {
  enum Kind { Exec, Exit, Voice, Key } kind;
  uint64_t frame = 0;  // the last frame before it
  std::string file;    // Exec, Exit
  int code = 0;        // Exit: exit code; Key: scan code
  uint16_t fn = 0, ax = 0, es = 0, di = 0;  // Voice
};

struct ShowResult {
  int code = 0;
  bool stopped = false;  // the machine stopped (frame limit)
  std::string out;
  std::vector<Frame> frames;
  std::vector<Event> events;
  // What !kv.{1}'s report stand-in read at A000:FFE0-FFFF in planes 0..3,
  // and its register line ("mode 13 mapmask 08 ...").
  std::optional<std::array<std::array<uint8_t, 32>, 4>> first_part_planes;
  std::string first_part_registers;

  std::vector<Event> Of(Event::Kind kind) const;
  // The exit code of the n-th run of `file` (1-based), or -1.
  int ExitCode(const std::string& file, int n = 1) const;
  const Frame* At(uint64_t number) const;
};

class ShowDir {
 public:
  ShowDir();
  ~ShowDir();
  ShowDir(const ShowDir&) = delete;
  ShowDir& operator=(const ShowDir&) = delete;

  void Remove(const std::string& name);
  void Write(const std::string& name, const std::string& bytes);
  // The report stand-in !kv.{digit} ends with `code`.
  void SetExitCode(int digit, int code);

  // Runs `program` (!KV.EXE unless told) with the key script `keys`.
  ShowResult Run(const std::string& keys = {}, pc::MachineOptions o = {},
                 const std::string& program = "!KV.EXE") const;

  // Called at every frame of the next Run, with the frame's number: to
  // change the directory while the show runs.
  std::function<void(uint64_t)> on_frame;

 private:
  std::filesystem::path dir_;
  static inline int counter_ = 0;
};

}  // namespace introtest
