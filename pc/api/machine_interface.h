// The one interface between a program file and the virtual PC.
//
// A program never sees the host: everything it does goes through a
// MachineInterface that the machine hands to the program's entry point at
// Exec. The machine lives once, in the runner; program files only hold a
// pointer to it.
#pragma once

#include <cstdint>

namespace pc {

// A real-mode address: 16-bit segment and 16-bit offset.
struct FarPtr {
  uint16_t seg = 0;
  uint16_t off = 0;

  // The 20-bit physical address (wraps at 1 MB).
  constexpr uint32_t Linear() const { return ((uint32_t(seg) << 4) + off) & 0xFFFFFu; }
  // The address n bytes further on; the offset wraps inside the segment.
  constexpr FarPtr operator+(uint32_t n) const { return {seg, uint16_t(off + n)}; }
  constexpr bool operator==(const FarPtr&) const = default;
};

constexpr uint16_t kCarryFlag = 0x0001;
constexpr uint16_t kInterruptFlag = 0x0200;

// The register block of an interrupt call or a far call.
struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0, flags = 0;

  uint8_t al() const { return uint8_t(ax); }
  uint8_t ah() const { return uint8_t(ax >> 8); }
  uint8_t bl() const { return uint8_t(bx); }
  uint8_t bh() const { return uint8_t(bx >> 8); }
  uint8_t cl() const { return uint8_t(cx); }
  uint8_t ch() const { return uint8_t(cx >> 8); }
  uint8_t dl() const { return uint8_t(dx); }
  uint8_t dh() const { return uint8_t(dx >> 8); }
  void set_al(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
  void set_ah(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
  void set_bl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
  void set_bh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
  void set_cl(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
  void set_ch(uint8_t v) { cx = uint16_t((cx & 0x00FF) | (v << 8)); }
  void set_dl(uint8_t v) { dx = uint16_t((dx & 0xFF00) | v); }
  void set_dh(uint8_t v) { dx = uint16_t((dx & 0x00FF) | (v << 8)); }
  bool carry() const { return (flags & kCarryFlag) != 0; }
  void set_carry(bool c) { flags = uint16_t(c ? (flags | kCarryFlag) : (flags & ~kCarryFlag)); }
};

// A program's own code that the machine can enter: an interrupt handler or
// a far procedure. The machine gives it a real-mode address (see
// MachineInterface::RegisterHandler).
using NativeHandler = void (*)(Regs&);

class MachineInterface {
 public:
  // I/O ports. A 16-bit output writes the low byte to port and the high
  // byte to port + 1 (index and data of a VGA register pair at once).
  virtual uint8_t In8(uint16_t port) = 0;
  virtual uint16_t In16(uint16_t port) = 0;
  virtual void Out8(uint16_t port, uint8_t value) = 0;
  virtual void Out16(uint16_t port, uint16_t value) = 0;

  // CLI / STI.
  virtual void DisableInterrupts() = 0;
  virtual void EnableInterrupts() = 0;

  // FLAGS as PUSHF / POPF see them (the processor check lives on bits 12-15).
  virtual uint16_t ReadFlags() = 0;
  virtual void WriteFlags(uint16_t flags) = 0;

  // Memory by 20-bit physical address. The block forms move n bytes from a
  // contiguous physical range (callers split at segment wraps); they cost
  // the same as n single accesses.
  virtual uint8_t Read8(uint32_t linear) = 0;
  virtual void Write8(uint32_t linear, uint8_t value) = 0;
  virtual void ReadBlock(uint32_t linear, void* dst, uint32_t n) = 0;
  virtual void WriteBlock(uint32_t linear, const void* src, uint32_t n) = 0;
  virtual void FillBlock(uint32_t linear, uint8_t value, uint32_t n) = 0;

  // INT n with a register block, through the vector table at 0000:0000.
  virtual void Interrupt(uint8_t n, Regs& regs) = 0;
  // A far call to target with a register block.
  virtual void FarCall(FarPtr target, Regs& regs) = 0;

  // Gives fn a real-mode address: an interrupt through a vector set to it,
  // or a far call to it, runs fn. The address is valid until the program
  // that registered it ends.
  virtual FarPtr RegisterHandler(NativeHandler fn) = 0;

  // The program cannot go on (a service that ends it has returned): the
  // machine stops with one line naming the program and `what`.
  [[noreturn]] virtual void Fault(const char* what) = 0;

 protected:
  ~MachineInterface() = default;
};

// --- The program file ABI -------------------------------------------------

// A block of the program's memory image: carried data (init bytes) or
// variables that other programs reach by far pointer (zero-filled). DOS
// places each block at offset 0 of a segment of its own inside the
// program's memory block at Exec.
struct ProgramBlock {
  const char* name;
  const uint8_t* init;  // may be null: zero-filled
  uint32_t init_size;
  uint32_t size;        // >= init_size, at most 65,536
};

// What DOS tells a program when it starts it.
struct ProgramLoad {
  uint16_t psp;                    // program segment prefix (command tail at PSP:0080)
  const uint16_t* block_segments;  // one segment per ProgramBlock, in order
  uint32_t block_count;
};

constexpr uint32_t kProgramAbi = 0x4B560001;  // "KV", version 1

struct ProgramDesc {
  uint32_t abi;          // kProgramAbi
  const char* name;      // for messages only
  uint32_t code_bytes;   // memory the program's code and static data take
  uint32_t stack_bytes;  // its stack
  uint32_t block_count;
  const ProgramBlock* blocks;
  // Runs the program. Returning ends it with exit code 0; it may also end
  // by INT 21h AH=4Ch from anywhere (the machine then unwinds it).
  void (*main)(MachineInterface* machine, const ProgramLoad* load);
};

// Every program file carries this ELF note (in a PT_NOTE segment): DOS
// recognises a program file of this machine from its bytes, before it
// loads it; anything else is not run.
struct ProgramNote {
  uint32_t name_size = 13;
  uint32_t desc_size = 4;
  uint32_t type = 1;
  char name[16] = {'K', 'A', 'L', 'V', 'O', 'R', 'E', 'N', 'D', 'I', 'U', 'M', 0, 0, 0, 0};
  uint32_t abi = kProgramAbi;
};
constexpr const char* kProgramNoteSection = ".note.kalvorendium";

// Every program file exports this function under C linkage.
using ProgramEntryFn = const ProgramDesc* (*)();
constexpr const char* kProgramEntrySymbol = "kv_program";

}  // namespace pc
