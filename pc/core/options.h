// How the machine is built and what it records: the runner's machine
// options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

enum class Cpu { k8086, k80186, k80286, k80386 };

// What INT 10h AX=1A00h reports.
enum class Display { kVga, kVgaMono, kEga, kMda, kNone };

struct KeyEventSpec {
  std::string after_exec;  // empty: frames from boot; else frames from the Exec of this file
  int exec_ordinal = 1;    // which Exec of that file (1 = the first)
  uint64_t frame = 0;
  std::vector<uint8_t> codes;  // scan codes sent in order (E0h prefix included)
  std::string name;            // as written, for messages
};

struct MachineOptions {
  uint32_t memory_kb = 640;
  Cpu cpu = Cpu::k80386;
  Display display = Display::kVga;
  std::string drive;  // the current DOS directory
  int fault_drive_not_ready = 0;
  uint64_t max_frames = 0;  // 0: no limit
  std::vector<KeyEventSpec> keys;
  bool sound_card = true;
  uint16_t sb_port = 0x220;
  uint8_t sb_irq = 7;
  bool realtime = false;  // headless runs give up at a key wait with no keys left
};

}  // namespace pc
