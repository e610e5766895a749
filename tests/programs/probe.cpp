// PROBE.EXE: a program file that exercises the machine for the tests. Its
// command tail says what to do:
//   exit N            end with exit code N
//   exec FILE [ARGS]  run FILE and print "error E" or "return AX"
//   twice FILE [ARGS] the same, two runs one after the other
//   counter           print how often this run has counted (fresh globals: 1)
//   hook              set INT 23h, INT 24h and INT 60h to handlers and end
//   retry FILE [ARGS] run FILE with an INT 24h handler that answers Retry
//                     and print how often it was called
//   keys N            print port 60h at each of N retrace starts
//   vectors           print the INT 22h-24h and 60h vectors
//   draw              an unchained picture with a split screen, then 3 frames
//   console           text through the screen console
//   flags             print FLAGS bits 12-15 after clearing them
//   alloc N           allocate N paragraphs and print the segment or error
//   open FILE MODE    open FILE with access MODE (0-2); unless MODE is 0,
//                     write one byte; print each call's result
//   wild              overwrite the vectors 00h-BFh with 3Fh bytes and end
//   swallow           point INT 21h at a handler that does nothing and end
//   farcall SEG OFF   far call SEG:OFF (hex) and print AX
#include <cstdio>
#include <string>

#include "kit/ports.h"
#include "pc/rt/crt.h"
#include "pc/rt/dos.h"
#include "pc/rt/dos_calls.h"
#include "pc/rt/far_block.h"
#include "pc/rt/program.h"

namespace {

int counter = 0;
dos::FarBlock ExecParams("ExecParams", 64);

void Print(const std::string& s) { dos::WriteStdout(s + "\r\n"); }

std::string Hex(uint16_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", v);
  return buf;
}

uint16_t ReadStatus() { return dos::inportb(InputStatusPort); }

void WaitRetraceOff() {
  while (ReadStatus() & 8) {
  }
}

void WaitRetraceOn() {
  while (!(ReadStatus() & 8)) {
  }
}

void Exec(const std::string& file, const std::string& args) {
  dos::FarPtr p = ExecParams.ptr();
  dos::FarPtr name = p + 32;
  dos::FarPtr tail = p + 16;
  for (size_t i = 0; i < file.size(); ++i) dos::pokeb(name + uint32_t(i), uint8_t(file[i]));
  dos::pokeb(name + uint32_t(file.size()), 0);
  std::string t = args.empty() ? std::string() : " " + args;
  dos::pokeb(tail, uint8_t(t.size()));
  for (size_t i = 0; i < t.size(); ++i) dos::pokeb(tail + 1u + uint32_t(i), uint8_t(t[i]));
  dos::pokeb(tail + 1u + uint32_t(t.size()), 0x0D);
  dos::pokew(p, 0);
  dos::pokew(p + 2, tail.off);
  dos::pokew(p + 4, tail.seg);
  if (uint16_t error = dos::Exec(name, p)) {
    Print("error " + std::to_string(error));
    return;
  }
  Print("return " + Hex(dos::ChildExitWord()));
}

int critical_errors = 0;

void Handler(dos::Regs& r) {
  ++critical_errors;
  r.set_al(1);
}

void Draw() {
  dos::Regs r;
  r.ax = 0x0013;
  dos::intr(0x10, r);
  // Unchained, byte mode, 180-byte rows, line compare 255.
  dos::outport(SequencerIndexPort, 0x0604);
  dos::outport(CrtcIndexPort, 0x0014);
  dos::outport(CrtcIndexPort, 0xE317);
  dos::outport(CrtcIndexPort, 0x5A13);
  dos::outport(CrtcIndexPort, 0xFF18);
  dos::outport(CrtcIndexPort, 0x0F07);
  dos::outport(CrtcIndexPort, 0x0109);
  // A palette: entry i = (i / 4, i / 2 % 64, 63 - i / 4).
  dos::outportb(DacWriteIndexPort, 0);
  for (int i = 0; i < 256; ++i) {
    dos::outportb(DacDataPort, uint8_t(i / 4));
    dos::outportb(DacDataPort, uint8_t((i / 2) % 64));
    dos::outportb(DacDataPort, uint8_t(63 - i / 4));
  }
  // Video rows: colour = (x + row) & 255 in each plane's byte.
  for (int p = 0; p < 4; ++p) {
    dos::outport(SequencerIndexPort, uint16_t(((1 << p) << 8) | 0x02));
    for (int row = 0; row < 300; ++row)
      for (int k = 0; k < 180; ++k)
        dos::pokeb(dos::MK_FP(0xA000, uint16_t(row * 180 + k)), uint8_t(k * 4 + p + row));
  }
  // Start at video row 100.
  uint16_t start = 100 * 180;
  dos::outport(CrtcIndexPort, uint16_t((start & 0xFF00) | 0x0C));
  dos::outport(CrtcIndexPort, uint16_t(((start & 0xFF) << 8) | 0x0D));
  for (int i = 0; i < 3; ++i) {
    WaitRetraceOff();
    WaitRetraceOn();
  }
}

void OpenFile(const std::string& file, uint8_t mode) {
  dos::FarPtr name = ExecParams.ptr() + 32;
  for (size_t i = 0; i < file.size(); ++i) dos::pokeb(name + uint32_t(i), uint8_t(file[i]));
  dos::pokeb(name + uint32_t(file.size()), 0);
  uint16_t handle = 0;
  if (uint16_t error = dos::Open(name, mode, handle)) {
    Print("error " + std::to_string(error));
    return;
  }
  Print("open ok");
  if (mode != dos::OpenReadOnly) {
    dos::Regs r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = 1;
    r.ds = name.seg;
    r.dx = name.off;
    dos::intr(0x21, r);
    Print(r.carry() ? "write error " + std::to_string(r.ax) : "write " + std::to_string(r.ax));
  }
  dos::Close(handle);
}

void Nothing(dos::Regs&) {}

void Main() {
  std::string cmd = dos::ParamStr(1);
  if (cmd == "exit") dos::Halt(uint8_t(std::stoi(dos::ParamStr(2))));
  if (cmd == "exec" || cmd == "twice") {
    std::string args;
    for (int i = 3; i <= dos::ParamCount(); ++i) args += (args.empty() ? "" : " ") + dos::ParamStr(i);
    Exec(dos::ParamStr(2), args);
    if (cmd == "twice") Exec(dos::ParamStr(2), args);
  } else if (cmd == "retry") {
    dos::SetIntVec(0x24, dos::RegisterHandler(&Handler));
    std::string args;
    for (int i = 3; i <= dos::ParamCount(); ++i) args += (args.empty() ? "" : " ") + dos::ParamStr(i);
    Exec(dos::ParamStr(2), args);
    Print("critical " + std::to_string(critical_errors));
  } else if (cmd == "keys") {
    std::string seen;
    for (int i = std::stoi(dos::ParamStr(2)); i > 0; --i) {
      WaitRetraceOff();
      WaitRetraceOn();
      seen += Hex(dos::inportb(KeyboardDataPort)).substr(2) + " ";
    }
    Print(seen);
  } else if (cmd == "counter") {
    ++counter;
    Print("counter " + std::to_string(counter));
  } else if (cmd == "hook") {
    dos::FarPtr h = dos::RegisterHandler(&Handler);
    dos::SetIntVec(0x23, h);
    dos::SetIntVec(0x24, h);
    dos::SetIntVec(0x60, h);
  } else if (cmd == "vectors") {
    for (uint8_t n : {0x22, 0x23, 0x24, 0x60}) {
      dos::FarPtr v = dos::GetIntVec(n);
      Print(Hex(n) + " " + Hex(v.seg) + ":" + Hex(v.off));
    }
  } else if (cmd == "draw") {
    Draw();
  } else if (cmd == "console") {
    crt::ClrScr();
    crt::WriteLn("hello");
    crt::GotoXY(78, 3);
    crt::Write("abcd");
    crt::GotoXY(1, 25);
    crt::WriteLn("last");
  } else if (cmd == "flags") {
    dos::setflags(uint16_t(dos::getflags() & 0x0FFF));
    Print("flags " + Hex(uint16_t(dos::getflags() & 0xF000)));
  } else if (cmd == "alloc") {
    uint16_t segment = 0, largest = 0;
    uint16_t error = dos::AllocateMemory(uint16_t(std::stoi(dos::ParamStr(2))), segment, &largest);
    Print(error ? "error " + std::to_string(error) + " largest " + std::to_string(largest)
                : "segment " + Hex(segment));
  } else if (cmd == "open") {
    OpenFile(dos::ParamStr(2), uint8_t(std::stoi(dos::ParamStr(3))));
  } else if (cmd == "wild") {
    for (uint16_t i = 0; i < 0xC0 * 4; ++i) dos::pokeb(dos::MK_FP(0, i), 0x3F);
    dos::Halt(0);
  } else if (cmd == "swallow") {
    dos::SetIntVec(0x21, dos::RegisterHandler(&Nothing));
    dos::Halt(3);
  } else if (cmd == "farcall") {
    dos::Regs r;
    r.ax = 0x1234;
    dos::farcall(dos::MK_FP(uint16_t(std::stoul(dos::ParamStr(2), nullptr, 16)),
                            uint16_t(std::stoul(dos::ParamStr(3), nullptr, 16))),
                 r);
    Print("ax " + Hex(r.ax));
  }
}

}  // namespace

KV_PROGRAM("PROBE.EXE", 8 * 1024, 2048, Main)
