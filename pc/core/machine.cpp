/*
 * Runs programs against a simulated clock, now_, which moves on when a port or video access is
 * charged or when the machine idles. Once now_ reaches next_event_, ProcessEvents carries out what
 * is due: sound, keys, retrace, display start and bands of rows. Code that may bring an event
 * forward must lower next_event_ too, or the event comes late. Accesses are routed to the port
 * bus, the video card or plain memory, and interrupts go through the vector table to the BIOS, DOS
 * or a program's handler. Writes bump write_epoch_, by which In8 tells idle polling from real
 * work.
 */
#include "pc/core/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/bios/bios.h"
#include "pc/core/exit_events.h"
#include "pc/dos/dos.h"
#include "pc/sound/sound_system.h"

namespace pc {
namespace {

constexpr uint16_t kBiosSeg = 0xF000;
constexpr uint16_t kBuiltinVectorBase = 0xE000;  // F000:E000+n is the built-in INT n
constexpr uint16_t kHandlerBase = 0x1000;        // F000:1000+i is registered handler i
constexpr uint32_t kBiosDataEnd = 0x500;         // the vector table and the BIOS data area

std::string Hex4(uint16_t v) {
  char s[8];
  std::snprintf(s, sizeof s, "%04X", v);
  return s;
}

}  // namespace

Machine::Machine(MachineOptions options, Frontend* frontend)
    : options_(std::move(options)), frontend_(frontend), memory_(0x100000, 0) {
  bios_ = std::make_unique<Bios>(*this);
  dos_ = std::make_unique<Dos>(*this);
  SoundConfig sound{options_.sound_card, options_.sb_port, options_.sb_irq};
  SoundSystem::AudioSink sink;
  // The sink stays empty unless a front end wants audio.
  if (frontend_ && frontend_->WantsAudio())
    sink = [this](const int16_t* s, size_t n) { frontend_->OnAudio(s, n); };
  sound_ = std::make_unique<SoundSystem>(sound, *this, sink);
  pic_.RegisterPorts(ports_);
  keyboard_controller_.RegisterPorts(ports_);
  vga_.RegisterPorts(ports_);
  input_status_.RegisterPorts(ports_);
  rgb_.resize(size_t(Vga::kWidth) * Vga::kHeight * 3);
  // The first retrace is due at time 0, so the ProcessEvents call in Run starts frame 0 before the
  // program gets control.
  next_sync_ = 0;
  next_display_ = kScanLine * kDisplayStartLine;
  next_event_ = 0;
}

Machine::~Machine() = default;

// --- Running programs ---------------------------------------------------

int Machine::Run(const std::string& program, const std::string& tail) {
  // Each vector is stored low byte first, offset before segment: INT 10h at 0040h holds 10 E0 00
  // F0, which is F000:E010. Interrupt recognises these addresses, so a program can replace a
  // vector and later put the old one back.
  for (int n = 0; n < 256; ++n) {
    Poke(uint32_t(n) * 4 + 0, uint8_t(kBuiltinVectorBase + n));
    Poke(uint32_t(n) * 4 + 1, uint8_t((kBuiltinVectorBase + n) >> 8));
    Poke(uint32_t(n) * 4 + 2, uint8_t(kBiosSeg));
    Poke(uint32_t(n) * 4 + 3, uint8_t(kBiosSeg >> 8));
  }
  bios_->Boot();
  dos_->Boot();
  if (observer_) observer_->OnBoot();
  ProcessEvents();
  int code = 0;
  // A stop arrives here as an exception. Sound and front end are closed as after a normal return,
  // then it goes on to the caller.
  try {
    code = dos_->RunTop(program, tail);
  } catch (...) {
    sound_->Finish(now_);
    if (frontend_) frontend_->OnMachineEnd();
    throw;
  }
  sound_->Finish(now_);
  if (frontend_) frontend_->OnMachineEnd();
  return code;
}

int Machine::RunDescribed(const ProgramDesc* desc, const std::string& tail) {
  dos_->set_described(desc);
  return Run(std::string(), tail);
}

void Machine::OnExec(const std::string& file) {
  trace_.Exec(file);
  if (observer_) observer_->OnExec(file);
}

void Machine::ScheduleKeyEvent(uint64_t frame, const std::vector<uint8_t>& codes) {
  // The comparison comes before the multiplication, so a huge frame number cannot overflow the
  // time. A frame already past is moved up to now_.
  Nanos at = frame < uint64_t(kNever / kFrame) ? Nanos(frame) * kFrame : kNever;
  if (at == kNever) return;  // beyond the end of time: never fires
  if (at < now_) at = now_;
  keyboard_.Schedule(at, codes.data(), int(codes.size()));
  // The new key may be due before the event that Charge is waiting for.
  next_event_ = std::min(next_event_, NextEventTime());
}

size_t Machine::ConsoleWrite(const char* data, size_t n) {
  // Without a sink all n bytes count as taken, so the writer does not see a full device.
  return console_ ? console_->Write(data, n) : n;
}

void Machine::Stop(const std::string& what) {
  throw MachineStop{1, dos_->RunningName() + ": " + what};
}

void Machine::Fault(const char* what) { Stop(what); }

// --- Time ----------------------------------------------------------------

Nanos Machine::NextEventTime() const { return std::min(next_band_, NextEventTimeButBands()); }

Nanos Machine::NextEventTimeButBands() const {
  Nanos t = std::min(next_sync_, next_display_);
  Nanos frame_start = next_sync_ - kFrame;
  // The end of the retrace has no work of its own, but it is an event so that a program polling
  // the status port wakes when the answer changes. Once now_ reaches it the condition below drops
  // it, so ProcessEvents cannot loop on it. Before the first retrace has run, next_sync_ is 0 and
  // no frame has begun.
  Nanos sync_end = frame_start + kScanLine * kSyncLines;
  if (next_sync_ >= kFrame && now_ < sync_end) t = std::min(t, sync_end);
  t = std::min(t, keyboard_.NextEvent());
  t = std::min(t, sound_->NextEvent());
  t = std::min(t, close_deadline_);
  return t;
}

// Events run inside the access that pays for them, so a MachineStop can be thrown out of any
// charged port or video access.
void Machine::Charge(Nanos cost) {
  now_ += cost;
  if (now_ >= next_event_) ProcessEvents();
}

// Takes due events in time order until the next one lies ahead of now_. Events that share a time
// are handled in one pass, sound and keys before the picture. The time is worked out afresh each
// round because a step may add events, such as host keys queued by OnSyncStart.
void Machine::ProcessEvents() {
  for (;;) {
    Nanos t = NextEventTime();
    if (t > now_) {
      next_event_ = t;
      return;
    }
    if (t == close_deadline_) {
      close_deadline_ = kNever;
      throw MachineStop{0, "the show was closed"};
    }
    sound_->AdvanceTo(t);
    keyboard_.AdvanceTo(t, [this](uint8_t code) { DeliverKey(code); });
    if (t == next_sync_) {
      // The frame number must be taken before next_sync_ moves on: the retrace at 3 * kFrame
      // starts frame 3.
      uint64_t frame = next_sync_ / kFrame;
      next_sync_ += kFrame;
      OnSyncStart(frame);
    }
    if (t == next_display_) {
      next_display_ += kFrame;
      OnDisplayStart();
    }
    if (t == next_band_) OnBandDrawn();
  }
}

void Machine::OnSyncStart(uint64_t frame) {
  frame_ = frame;
  vga_.LatchStartAddress();
  DrainHostInput();
  // A limit of 2 lets frames 0 and 1 run and stops at the retrace that starts frame 2; a limit of
  // 0 means none.
  if (options_.max_frames && frame >= options_.max_frames)
    throw MachineStop{124, "stopped after " + std::to_string(options_.max_frames) +
                               (options_.max_frames == 1 ? " frame" : " frames")};
}

// The time the beam takes to draw one band of rows (two scan lines a row).
constexpr Nanos kBandTime = kScanLine * 2 * kRowsPerBand;
// Bands must divide the picture evenly, or band_row_ would step past the last row.
static_assert(Vga::kHeight % kRowsPerBand == 0 && 2 * Vga::kHeight == kDisplayedLines);
// The last band has to be due before the next retrace changes frame_ and the latched start
// address.
static_assert(kDisplayStartLine + kDisplayedLines < kLinesPerFrame);

void Machine::OnDisplayStart() {
  bool want = frontend_ && frontend_->WantsFrames();
  // With nobody to see the picture no band is scheduled, which saves the scan-out. The trace alone
  // is enough to need it.
  if (!want && !trace_.enabled()) return;
  display_start_ = now_;
  band_row_ = 0;
  next_band_ = now_ + kBandTime;
}

void Machine::OnBandDrawn() {
  // Rows are read from video memory only now, so a write shows in this frame if it comes before
  // its band is drawn. With 25 bands of 8 rows, band_row_ runs 8, 16 and so on to 200, which
  // completes the frame.
  vga_.ScanOutRows(rgb_.data(), band_row_, band_row_ + kRowsPerBand);
  band_row_ += kRowsPerBand;
  if (band_row_ < Vga::kHeight) {
    next_band_ += kBandTime;
    return;
  }
  next_band_ = kNever;
  OnFrameDrawn();
}

void Machine::OnFrameDrawn() {
  // The mode, text cells and cursor are those at the end of drawing, while f.time is the start.
  // The pointers lead into live buffers that the next frame or the program overwrites, so a front
  // end must copy what it wants to keep.
  DisplayFrame f;
  f.number = frame_;
  f.time = display_start_;
  f.graphics = !TextMode();
  if (f.graphics) {
    f.rgb = rgb_.data();
  } else {
    f.text = &memory_[0xB8000];
    f.cursor_col = memory_[0x450];
    f.cursor_row = memory_[0x451];
    f.cursor_visible = bios_->CursorVisible();
  }
  if (trace_.enabled())  // the CRCs only for the trace: they cost a pass over the frame
    trace_.Frame(frame_, vga_.LatchedStartAddress(), vga_.LineCompare(),
                 f.graphics ? Crc32(rgb_.data(), rgb_.size()) : Crc32(f.text, 80 * 25 * 2),
                 Crc32(vga_.Dac().data(), vga_.Dac().size()));
  if (frontend_ && frontend_->WantsFrames()) frontend_->OnFrame(f);
}

void Machine::IdleToNextEvent() {
  // Host keys are queued first, so one that is already waiting makes the target now_ and no time
  // is spent sleeping.
  DrainHostInput();
  Nanos target = NextEventTime();
  // A band that falls together with another event still goes through Idle, because that event can
  // be seen.
  if (target == next_band_ && band_row_ + kRowsPerBand < Vga::kHeight && target < NextEventTimeButBands()) {
    // A band of rows before the frame's last is seen by nobody until the
    // frame is whole: it is drawn without waiting for the wall clock,
    // which a real-time front end would otherwise wake for 25 times a frame.
    now_ = target;
  } else if (target > now_) {
    Nanos reached = frontend_ ? frontend_->Idle(now_, target) : target;
    // The clamp keeps machine time from running backwards or past an event, whatever the front end
    // returns.
    now_ = std::clamp(reached, now_, target);
  }
  // Idle may have returned early because of host input, which has to be queued before events are
  // processed.
  DrainHostInput();
  ProcessEvents();
}

bool Machine::TextMode() const { return bios_->TextMode(); }

TextScreen Machine::ReadTextScreen() const {
  TextScreen s;
  // Reads the memory itself, so text a program wrote straight to B800h is included.
  std::memcpy(s.cells.data(), &memory_[0xB8000], s.cells.size());
  s.cursor_col = memory_[0x450];
  s.cursor_row = memory_[0x451];
  s.cursor_visible = bios_->CursorVisible();
  return s;
}

void Machine::ScanOut(uint8_t* rgb) const { vga_.ScanOut(rgb); }

// --- Keys ----------------------------------------------------------------

void Machine::PostScanCode(uint8_t code) {
  // The caller may be on another thread, so it touches only host_codes_; the keyboard is left to
  // DrainHostInput on the machine's side.
  std::lock_guard<std::mutex> lock(input_mutex_);
  host_codes_.push_back(code);
}

void Machine::RequestClose() { close_requested_ = true; }

void Machine::DrainHostInput() {
  {
    std::lock_guard<std::mutex> lock(input_mutex_);
    while (!host_codes_.empty()) {
      uint8_t code = host_codes_.front();
      host_codes_.pop_front();
      keyboard_.Schedule(now_, &code, 1);
    }
  }
  if (close_requested_ && !close_seen_) {
    // The flag makes the close sequence run once; otherwise each later drain would push the
    // deadline back.
    close_seen_ = true;
    keyboard_.ReleaseAll(now_);
    uint8_t del_release = 0xD3;
    keyboard_.Schedule(now_, &del_release, 1);
    close_deadline_ = now_ + 2'000'000'000;
  }
  // Forces the next Charge into ProcessEvents, which finds the true next event after the queue has
  // changed.
  next_event_ = std::min(next_event_, now_);
}

void Machine::DeliverKey(uint8_t code) {
  trace_.Key(code);
  // Masking IRQ1 keeps the key from the BIOS buffer only. Port 60h already holds the code, so a
  // program that reads the port itself still gets it.
  if (!pic_.Masked(1)) bios_->KeyboardInterrupt(code);
}

// --- Ports ---------------------------------------------------------------

bool Machine::InVerticalRetrace() const {
  // next_sync_ already stands for the coming retrace, so the current frame began one kFrame
  // earlier.
  Nanos frame_start = next_sync_ - kFrame;
  return now_ - frame_start < kScanLine * kSyncLines;
}

// Tells whether a program is only waiting: it has read the same value from the same port again and
// again, with no write in between and no gap longer than kPollWindow. The first read counts as 0,
// so the answer turns true at read kPollRepeats + 1; a break in the pattern starts the count over.
// One slot per port lets a loop that polls several ports be recognised as well.
bool Machine::IsPoll(uint16_t port, uint8_t value) {
  auto seen = std::find_if(recent_reads_.begin(), recent_reads_.end(),
                           [port](const SeenRead& r) { return r.port == port; });
  bool repeat = seen != recent_reads_.end() && seen->value == value &&
                seen->epoch == write_epoch_ && now_ - seen->time <= kPollWindow;
  if (seen == recent_reads_.end()) {
    // A port not in the table takes over the slots in turn.
    seen = recent_reads_.begin() + next_slot_;
    next_slot_ = (next_slot_ + 1) % recent_reads_.size();
  }
  int repeats = repeat ? seen->repeats + 1 : 0;
  *seen = SeenRead{port, value, write_epoch_, now_, repeats};
  return repeats >= kPollRepeats;
}

uint8_t Machine::In8(uint16_t port) {
  Charge(kPortAccessCost);
  uint8_t v = ports_.Read(port);
  if (ports_.ReadChangesState(port)) {
    // Such a read is never repeated, since a second one would change the device again; the new
    // epoch also ends other ports' poll counts.
    ++write_epoch_;
  } else if (IsPoll(port, v)) {
    // Skips the rest of the wait. The port is read again afterwards, because the old value belongs
    // to the time before the jump.
    IdleToNextEvent();
    v = ports_.Read(port);
    IsPoll(port, v);  // the new answer, seen at the new time
  }
  return v;
}

uint16_t Machine::In16(uint16_t port) {
  Charge(kPortAccessCost);
  uint8_t lo = ports_.Read(port);
  uint8_t hi = ports_.Read(uint16_t(port + 1));
  ++write_epoch_;
  return uint16_t(lo | (hi << 8));
}

void Machine::Out8(uint16_t port, uint8_t value) {
  Charge(kPortAccessCost);
  ++write_epoch_;
  ports_.Write(port, value);
}

void Machine::Out16(uint16_t port, uint16_t value) {
  // One charge covers both bytes and comes before them, so no event falls between an index and its
  // data. Writing 120Ch to 3D4h selects register 0Ch, then puts 12h in it through 3D5h.
  Charge(kPortAccessCost);
  ++write_epoch_;
  ports_.Write(port, uint8_t(value));
  ++write_epoch_;
  ports_.Write(uint16_t(port + 1), uint8_t(value >> 8));
}

void Machine::DisableInterrupts() { flags_ &= uint16_t(~kInterruptFlag); }
void Machine::EnableInterrupts() { flags_ |= kInterruptFlag; }

uint16_t Machine::ReadFlags() {
  // Programs tell processors apart by which of bits 12-15 they can change. After WriteFlags(7000h)
  // an 8086 reads F002h, an 80286 reads 0002h and an 80386 reads 7002h.
  switch (options_.cpu) {
    case Cpu::k8086:
    case Cpu::k80186:
      return uint16_t(flags_ | 0xF000);
    case Cpu::k80286:
      return uint16_t(flags_ & 0x0FFF);
    case Cpu::k80386:
      return uint16_t(flags_ & 0x7FFF);
  }
  return flags_;
}

// Bit 1 of FLAGS is always set on these processors.
void Machine::WriteFlags(uint16_t flags) { flags_ = uint16_t(flags | 0x0002); }

// --- Memory --------------------------------------------------------------

uint8_t Machine::Peek(uint32_t linear) {
  // Peek and Poke charge no time, so the BIOS can use them without setting off events in the
  // middle of a service.
  linear &= 0xFFFFF;
  if (VideoWindow(linear)) return vga_.ReadWindow(uint16_t(linear - 0xA0000));
  return memory_[linear];
}

void Machine::Poke(uint32_t linear, uint8_t value) {
  linear &= 0xFFFFF;
  // A program that writes memory between port reads is doing work, so its reads must not count as
  // polling.
  ++write_epoch_;
  if (VideoWindow(linear))
    vga_.WriteWindow(uint16_t(linear - 0xA0000), value);
  else
    memory_[linear] = value;
}

uint8_t Machine::Read8(uint32_t linear) {
  linear &= 0xFFFFF;
  if (!VideoWindow(linear)) return memory_[linear];
  Charge(kVideoByteCost);
  return vga_.ReadWindow(uint16_t(linear - 0xA0000));
}

void Machine::Write8(uint32_t linear, uint8_t value) {
  linear &= 0xFFFFF;
  ++write_epoch_;
  if (!VideoWindow(linear)) {
    memory_[linear] = value;
    return;
  }
  // The charge comes first, so a band that falls due now is drawn without this byte.
  Charge(kVideoByteCost);
  vga_.WriteWindow(uint16_t(linear - 0xA0000), value);
}

// Runs fn(linear, count) over [linear, linear + n) in pieces: conventional
// memory in one piece, video memory in pieces that end at the next machine
// event, so a frame taken in the middle of a long write sees the bytes
// written before it.
template <typename Fn>
void Machine::VideoRun(uint32_t linear, uint32_t n, Fn fn) {
  while (n > 0) {
    // Addresses wrap at 1 MB: 20h bytes from FFFF0h become 10h bytes there and 10h bytes from 0.
    linear &= 0xFFFFF;
    uint32_t run;
    if (VideoWindow(linear)) {
      run = std::min(n, 0xB0000 - linear);
      Nanos until = next_event_ > now_ ? next_event_ - now_ : 0;
      // The extra byte makes the charge reach the event and keeps the loop moving when one is
      // already due. With two and a half byte costs left the piece is 3 bytes, and the event runs
      // right after them.
      run = uint32_t(std::min<Nanos>(run, until / kVideoByteCost + 1));
      fn(linear, run, true);
      Charge(Nanos(run) * kVideoByteCost);
    } else {
      uint32_t end = linear < 0xA0000 ? 0xA0000 : 0x100000;
      run = std::min(n, end - linear);
      fn(linear, run, false);
    }
    linear += run;
    n -= run;
  }
}

void Machine::ReadBlock(uint32_t linear, void* dst, uint32_t n) {
  // The pointer is captured by reference, so it carries on from one piece to the next.
  auto* out = static_cast<uint8_t*>(dst);
  VideoRun(linear, n, [&](uint32_t at, uint32_t run, bool video) {
    if (video) {
      for (uint32_t i = 0; i < run; ++i) *out++ = vga_.ReadWindow(uint16_t(at + i - 0xA0000));
    } else {
      std::memcpy(out, &memory_[at], run);
      out += run;
    }
  });
}

void Machine::WriteBlock(uint32_t linear, const void* src, uint32_t n) {
  auto* in = static_cast<const uint8_t*>(src);
  ++write_epoch_;
  VideoRun(linear, n, [&](uint32_t at, uint32_t run, bool video) {
    if (video) {
      for (uint32_t i = 0; i < run; ++i) vga_.WriteWindow(uint16_t(at + i - 0xA0000), *in++);
    } else {
      std::memcpy(&memory_[at], in, run);
      in += run;
    }
  });
}

void Machine::FillBlock(uint32_t linear, uint8_t value, uint32_t n) {
  ++write_epoch_;
  VideoRun(linear, n, [&](uint32_t at, uint32_t run, bool video) {
    if (video) {
      for (uint32_t i = 0; i < run; ++i) vga_.WriteWindow(uint16_t(at + i - 0xA0000), value);
    } else {
      std::memset(&memory_[at], value, run);
    }
  });
}

// --- Interrupts and far calls ---------------------------------------------

void Machine::Interrupt(uint8_t n, Regs& regs) {
  // The offset is the low word and the segment the high one; INT 21h is read from 0084h.
  FarPtr v{uint16_t(Peek(n * 4u + 2) | (Peek(n * 4u + 3) << 8)),
           uint16_t(Peek(n * 4u) | (Peek(n * 4u + 1) << 8))};
  if (v.seg == kBiosSeg && v.off >= kBuiltinVectorBase && v.off <= kBuiltinVectorBase + 0xFF) {
    // The address selects the service, not n: a program that copies the INT 21h vector to INT 60h
    // reaches DOS through both.
    switch (uint8_t(v.off - kBuiltinVectorBase)) {
      case 0x10:
        bios_->VideoService(regs);
        break;
      case 0x16:
        bios_->KeyboardService(regs);
        break;
      case 0x21:
        dos_->Service(regs);
        break;
      case 0x24:
        regs.set_al(3);  // no handler of a program: fail the call
        break;
      default:
        break;  // IRET
    }
    return;
  }
  if (const Handler* h = HandlerAt(v)) {
    // A handler whose program has ended does nothing (IRET).
    if (h->fn) h->fn(regs);
    return;
  }
  Stop("INT " + Hex4(n).substr(2) + "h through vector " + Hex4(v.seg) + ":" + Hex4(v.off) +
       ", where no code is");
}

const Machine::Handler* Machine::HandlerAt(FarPtr target) const {
  if (target.seg != kBiosSeg || target.off < kHandlerBase) return nullptr;
  // Handler addresses are table indexes, so the second one registered is F000:1001.
  size_t i = size_t(target.off - kHandlerBase);
  return i < handlers_.size() ? &handlers_[i] : nullptr;
}

void Machine::FarCall(FarPtr target, Regs& regs) {
  if (const Handler* h = HandlerAt(target)) {
    if (h->fn) h->fn(regs);
    return;
  }
  // The vector table and the BIOS data hold no code, the BIOS segment only
  // the machine's own entry points, and nothing outside conventional
  // memory can be called.
  uint32_t linear = target.Linear();
  if (linear < kBiosDataEnd || target.seg == kBiosSeg || linear >= ConventionalSize())
    Stop("far call to " + Hex4(target.seg) + ":" + Hex4(target.off) + ", where no code is");
  // The driver call may change regs, so the inputs are saved for the trace line.
  uint16_t fn = regs.bx, ax = regs.ax, es = regs.es, di = regs.di;
  if (SoundSystem::IsDriverImage(*this, target.Linear()))
    sound_->DriverCall(regs, now_);
  else
    regs.ax = 0xFFFF;  // bytes this machine cannot run
  trace_.Voice(fn, ax, es, di, regs.ax);
  // The driver call may have brought a sound event nearer.
  next_event_ = std::min(next_event_, NextEventTime());
}

FarPtr Machine::RegisterHandler(NativeHandler fn) {
  // The depth marks which program owns the handler, for EndHandlersOf.
  handlers_.push_back(Handler{fn, depth_});
  return FarPtr{kBiosSeg, uint16_t(kHandlerBase + handlers_.size() - 1)};
}

void Machine::EndHandlersOf(int depth) {
  // Entries are emptied, not removed, because removal would shift the addresses of those behind
  // them. Programs nested deeper than the given depth lose their handlers too.
  for (Handler& h : handlers_)
    if (h.depth >= depth) h.fn = nullptr;
}

}  // namespace pc
