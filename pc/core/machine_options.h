// How the machine is built: memory, processor, display, drive, sound card,
// injected faults and the frame limit.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

enum class Cpu { k8086, k80186, k80286, k80386 };

// What INT 10h AX=1A00h reports.
enum class Display { kVga, kVgaMono, kEga, kMda, kNone };

struct MachineOptions {
  uint32_t memory_kb = 640;
  Cpu cpu = Cpu::k80386;
  Display display = Display::kVga;
  std::string drive;  // the current DOS directory
  int fault_drive_not_ready = 0;
  uint64_t max_frames = 0;  // 0: no limit
  bool sound_card = true;
  uint16_t sb_port = 0x220;
  uint8_t sb_irq = 7;
};

}  // namespace pc
