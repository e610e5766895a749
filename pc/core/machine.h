// The virtual PC: memory, the port bus, the VGA, keyboard, interrupt
// controller, BIOS, DOS and the sound card on one clock. Programs reach it
// only through MachineInterface; the runner and front ends through the rest
// of this class.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pc/api/machine_interface.h"
#include "pc/core/console_output.h"
#include "pc/core/frontend.h"
#include "pc/core/host_input.h"
#include "pc/core/interrupt_controller.h"
#include "pc/core/keyboard.h"
#include "pc/core/keyboard_controller.h"
#include "pc/core/machine_options.h"
#include "pc/core/memory_bus.h"
#include "pc/core/port_bus.h"
#include "pc/core/program_observer.h"
#include "pc/core/text_screen.h"
#include "pc/core/time.h"
#include "pc/core/trace.h"
#include "pc/vga/vga.h"
#include "pc/vga/vga_input_status.h"

namespace pc {

class Bios;
class Dos;
class SoundSystem;

class Machine final : public MachineInterface, public MemoryBus, public HostInput {
 public:
  explicit Machine(MachineOptions options, Frontend* frontend = nullptr);
  ~Machine();

  // Boots to the DOS prompt (text mode 3, IRQ1 unmasked) and runs a
  // program file with a command tail; returns its exit code. A
  // MachineStop ends the run early (status, message) and is rethrown.
  int Run(const std::string& program, const std::string& tail);
  // Runs a program described in this process (for tests of program code).
  int RunDescribed(const ProgramDesc* desc, const std::string& tail);

  // --- MachineInterface (the programs' side) ---
  uint8_t In8(uint16_t port) override;
  uint16_t In16(uint16_t port) override;
  void Out8(uint16_t port, uint8_t value) override;
  void Out16(uint16_t port, uint16_t value) override;
  void DisableInterrupts() override;
  void EnableInterrupts() override;
  uint16_t ReadFlags() override;
  void WriteFlags(uint16_t flags) override;
  uint8_t Read8(uint32_t linear) override;
  void Write8(uint32_t linear, uint8_t value) override;
  void ReadBlock(uint32_t linear, void* dst, uint32_t n) override;
  void WriteBlock(uint32_t linear, const void* src, uint32_t n) override;
  void FillBlock(uint32_t linear, uint8_t value, uint32_t n) override;
  void Interrupt(uint8_t n, Regs& regs) override;
  void FarCall(FarPtr target, Regs& regs) override;
  FarPtr RegisterHandler(NativeHandler fn) override;
  [[noreturn]] void Fault(const char* what) override;

  // --- MemoryBus (the machine's own costless access) ---
  uint8_t Peek(uint32_t linear) override;
  void Poke(uint32_t linear, uint8_t value) override;
  uint32_t ConventionalSize() const override { return options_.memory_kb * 1024u; }

  // --- HostInput (front ends, any thread) ---
  void PostScanCode(uint8_t code) override;
  void RequestClose() override;

  // --- State for the runner, front ends and tests ---
  Nanos Now() const { return now_; }
  uint64_t Frame() const { return frame_; }
  Vga& vga() { return vga_; }
  Keyboard& keyboard() { return keyboard_; }
  Bios& bios() { return *bios_; }
  Dos& dos() { return *dos_; }
  const MachineOptions& options() const { return options_; }
  Trace& trace() { return trace_; }
  Frontend* frontend() const { return frontend_; }
  PortBus& ports() { return ports_; }
  bool TextMode() const;
  // Page 0 of the text screen and the cursor, as the BIOS keeps them.
  TextScreen ReadTextScreen() const;
  uint8_t PicMask() const { return pic_.mask(); }

  // DOS's console output goes to `console` (not owned; null drops it).
  void SetConsoleOutput(ConsoleOutput* console) { console_ = console; }
  size_t ConsoleWrite(const char* data, size_t n);
  // Told of the boot and of every Exec (not owned; may be null).
  void SetProgramObserver(ProgramObserver* observer) { observer_ = observer; }
  // A key event (its codes 1 ms apart) at the vertical sync start of
  // `frame`, or now if that has passed.
  void ScheduleKeyEvent(uint64_t frame, const std::vector<uint8_t>& codes);
  // Stops the machine: a program went where no code is (one line naming
  // the program), exit status 1.
  [[noreturn]] void Stop(const std::string& what);
  // The displayed frame as it would be taken now (graphics modes).
  void ScanOut(uint8_t* rgb) const;

  // Waits for the next machine event (a poll, a key wait): the clock jumps
  // to it (real time: the front end sleeps until then).
  void IdleToNextEvent();
  // An Exec of `file` begins: traced, and the observer is told.
  void OnExec(const std::string& file);

  // Owner depth of registered handlers: DOS raises it at each Exec.
  void EndHandlersOf(int depth);
  int depth() const { return depth_; }
  void set_depth(int d) { depth_ = d; }

 private:
  friend class Bios;
  friend class Dos;

  void Charge(Nanos cost);
  void ProcessEvents();
  Nanos NextEventTime() const;
  Nanos NextEventTimeButBands() const;  // the next event other than a band the beam draws
  void OnSyncStart(uint64_t frame);
  void OnDisplayStart();
  void OnBandDrawn();
  void OnFrameDrawn();
  void DrainHostInput();
  void DeliverKey(uint8_t code);
  bool InVerticalRetrace() const;
  bool VideoWindow(uint32_t linear) const { return linear >= 0xA0000 && linear < 0xB0000; }
  template <typename Fn>
  void VideoRun(uint32_t linear, uint32_t n, Fn fn);

  MachineOptions options_;
  Frontend* frontend_;
  std::vector<uint8_t> memory_;
  Vga vga_;
  Keyboard keyboard_;
  PortBus ports_;
  InterruptController pic_;
  KeyboardController keyboard_controller_{keyboard_};
  VgaInputStatus input_status_{[this] { return InVerticalRetrace(); }};
  Trace trace_;
  ConsoleOutput* console_ = nullptr;
  ProgramObserver* observer_ = nullptr;
  std::unique_ptr<Bios> bios_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<SoundSystem> sound_;

  Nanos now_ = 0;
  Nanos next_event_ = 0;     // cached NextEventTime()
  uint64_t frame_ = 0;       // the frame whose vertical sync began last
  Nanos next_sync_ = 0;      // start of the next vertical sync
  Nanos next_display_ = 0;   // start of the next frame's display
  Nanos next_band_ = kNever;  // when the beam has drawn the next band of rows
  int band_row_ = 0;          // the first row of that band
  Nanos display_start_ = 0;   // of the frame being drawn
  uint16_t flags_ = 0x0202;

  // Poll detection: a port read that has given the same answer several
  // times in a row, with nothing written since and each read within a tight
  // loop's time of the one before, means the program waits. A few reads in
  // a row are not enough: a program may test one key code after another in
  // one pass. The last reads of a few ports are kept, so that a loop reading
  // two ports in turn (a key and the retrace) is a poll too.
  static constexpr Nanos kPollWindow = 16 * kPortAccessCost;
  static constexpr int kPollRepeats = 8;
  struct SeenRead {
    uint16_t port = 0xFFFF;
    uint8_t value = 0;
    uint64_t epoch = ~0ull;
    Nanos time = 0;
    int repeats = 0;  // reads in a row that gave `value`, after the first
  };
  bool IsPoll(uint16_t port, uint8_t value);
  uint64_t write_epoch_ = 0;
  std::array<SeenRead, 4> recent_reads_{};
  size_t next_slot_ = 0;

  struct Handler {
    NativeHandler fn;
    int depth;
  };
  std::vector<Handler> handlers_;
  // The handler slot at `target`, or null (its fn is null once its program
  // has ended).
  const Handler* HandlerAt(FarPtr target) const;
  int depth_ = 0;

  std::vector<uint8_t> rgb_;

  std::mutex input_mutex_;
  std::deque<uint8_t> host_codes_;
  std::atomic<bool> close_requested_{false};
  bool close_seen_ = false;
  Nanos close_deadline_ = kNever;
};

}  // namespace pc
