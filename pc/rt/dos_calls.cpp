// INT 21h calls of the DOS unit.
#include "pc/rt/dos_calls.h"

#include "pc/rt/dos.h"

namespace dos {
namespace {

// One INT 21h call; 0 or the DOS error code.
uint16_t Call(Regs& r) {
  // The same register block carries the inputs in and the results out, so callers can still read r
  // afterwards.
  intr(0x21, r);
  // AX is an error code only while carry is set; on success it may hold a result, which callers
  // take from r.
  return r.carry() ? r.ax : 0;
}

}  // namespace

uint16_t Exec(FarPtr file_name, FarPtr param_block) {
  Regs r;
  r.ax = 0x4B00;
  r.ds = file_name.seg;
  r.dx = file_name.off;
  r.es = param_block.seg;
  r.bx = param_block.off;
  return Call(r);
}

// Bypasses Call, since AX is the result itself here and not an error code: a child that ends
// normally with code 3 gives 0x0003.
uint16_t ChildExitWord() {
  Regs r;
  r.ax = 0x4D00;
  intr(0x21, r);
  return r.ax;
}

uint16_t Open(FarPtr file_name, uint8_t access, uint16_t& handle) {
  Regs r;
  // The access mode sits in AL below AH=3Dh, so OpenReadWrite (2) makes AX 0x3D02.
  r.ax = uint16_t(0x3D00 | access);
  r.ds = file_name.seg;
  r.dx = file_name.off;
  uint16_t error = Call(r);
  if (!error) handle = r.ax;
  return error;
}

uint16_t Read(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t& bytes_read) {
  Regs r;
  r.ax = 0x3F00;
  r.bx = handle;
  r.cx = count;
  r.ds = buffer.seg;
  r.dx = buffer.off;
  uint16_t error = Call(r);
  if (!error) bytes_read = r.ax;
  return error;
}

uint16_t Close(uint16_t handle) {
  Regs r;
  r.ax = 0x3E00;
  r.bx = handle;
  return Call(r);
}

void SetDta(FarPtr dta) {
  Regs r;
  r.ax = 0x1A00;
  r.ds = dta.seg;
  r.dx = dta.off;
  intr(0x21, r);
}

uint16_t FindFirst(FarPtr pattern, uint16_t attributes) {
  Regs r;
  r.ax = 0x4E00;
  r.cx = attributes;
  r.ds = pattern.seg;
  r.dx = pattern.off;
  return Call(r);
}

uint16_t FindNext() {
  Regs r;
  r.ax = 0x4F00;
  return Call(r);
}

uint16_t AllocateMemory(uint16_t paragraphs, uint16_t& segment, uint16_t* largest) {
  Regs r;
  r.ax = 0x4800;
  r.bx = paragraphs;
  uint16_t error = Call(r);
  // On failure segment stays unchanged, and BX, which carried the request in, now holds a size in
  // paragraphs.
  if (!error) segment = r.ax;
  else if (largest) *largest = r.bx;
  return error;
}

uint16_t FreeMemory(uint16_t segment) {
  Regs r;
  r.ax = 0x4900;
  r.es = segment;
  return Call(r);
}

}  // namespace dos
