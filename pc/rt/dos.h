// The programs' view of the machine: a small dos.h-like API over the one
// MachineInterface that DOS hands a program at Exec. Programs include this
// (and the other pc/rt headers) and nothing of the host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/api/machine_interface.h"

namespace dos {

using pc::FarPtr;
using pc::NativeHandler;
using pc::Regs;
using pc::kCarryFlag;

// The machine this program runs on (set by the run time's start-up).
pc::MachineInterface& Machine();

// Ports.
inline uint8_t inportb(uint16_t port) { return Machine().In8(port); }
inline uint16_t inport(uint16_t port) { return Machine().In16(port); }
inline void outportb(uint16_t port, uint8_t value) { Machine().Out8(port, value); }
// Low byte to port, high byte to port + 1: an index and its data at once.
inline void outport(uint16_t port, uint16_t value) { Machine().Out16(port, value); }

// CLI / STI.
inline void disable() { Machine().DisableInterrupts(); }
inline void enable() { Machine().EnableInterrupts(); }

// FLAGS (PUSHF / POPF).
inline uint16_t getflags() { return Machine().ReadFlags(); }
inline void setflags(uint16_t flags) { Machine().WriteFlags(flags); }

// Memory through far pointers; offsets wrap inside their segment.
inline uint8_t peekb(FarPtr p) { return Machine().Read8(p.Linear()); }
inline void pokeb(FarPtr p, uint8_t v) { Machine().Write8(p.Linear(), v); }
uint16_t peekw(FarPtr p);            // little-endian word
void pokew(FarPtr p, uint16_t v);
void ReadFar(FarPtr src, void* dst, uint32_t n);
void WriteFar(FarPtr dst, const void* src, uint32_t n);
void FillFar(FarPtr dst, uint8_t value, uint32_t n);
constexpr FarPtr MK_FP(uint16_t seg, uint16_t off) { return FarPtr{seg, off}; }

// INT n and far calls with a register block.
inline void intr(uint8_t n, Regs& r) { Machine().Interrupt(n, r); }
inline void farcall(FarPtr target, Regs& r) { Machine().FarCall(target, r); }

// Interrupt vectors (INT 21h AH=35h / 25h).
FarPtr GetIntVec(uint8_t n);
void SetIntVec(uint8_t n, FarPtr vector);
// A real-mode address for a handler of this program (valid while it runs).
inline FarPtr RegisterHandler(NativeHandler fn) { return Machine().RegisterHandler(fn); }

// Ends the program with an exit code, from anywhere (INT 21h AH=4Ch).
[[noreturn]] void Halt(uint8_t code);

// The program segment prefix and the command line from its tail, split
// at blanks as the run time does.
uint16_t PrefixSeg();
int ParamCount();
std::string ParamStr(int i);  // 1..ParamCount()

// The run time's pseudo-random generator: seed 0 at every program start,
// seed := seed * 134775813 + 1 (mod 2^32), Random(n) = (seed >> 16) mod n.
uint16_t Random(uint16_t n);
uint32_t RandSeed();

// DOS standard output (INT 21h AH=40h, handle 1). Returns 0, or the run
// time's I/O error code: the DOS error, or 101 when not all was written
// (disk full).
uint16_t WriteStdout(std::string_view text);

}  // namespace dos
