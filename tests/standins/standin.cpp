// A stand-in for one part program of the show, until the real one is
// built. KV_STANDIN_DIGIT says which part file it is (0 to 4). It checks
// that the show started it, fades its caller's palette where the real part
// does, lets the previous voice loop end, shows a few frames, hands the
// screen back in the mode-13h registers and ends as the real part would.
//
// Built with KV_STANDIN_REPORT for the tests: it first prints what it
// finds (BIOS mode, plane registers, the Mailbox bytes as the CPU reads
// them and, in an unchained layout, in each plane) and ends with the exit
// code written in the file EXITCODE.{d} of the current directory, if there
// is one. It tests no key and runs no child.
#include <cstdio>
#include <string>

#include "kit/exit_codes.h"
#include "kit/keyboard.h"
#include "kit/mailbox.h"
#include "kit/palette_fade.h"
#include "kit/retrace.h"
#include "kit/startup_check.h"
#include "kit/vga_registers.h"
#include "kit/voice_playback.h"
#include "pc/rt/dos.h"
#include "pc/rt/far_block.h"
#include "pc/rt/program.h"

#ifndef KV_STANDIN_DIGIT
#error "KV_STANDIN_DIGIT must be 0 to 4"
#endif
#ifndef KV_STANDIN_FRAMES
#define KV_STANDIN_FRAMES 105
#endif
#ifndef KV_STANDIN_CODE_BYTES
#define KV_STANDIN_CODE_BYTES (16 * 1024)
#endif
#ifdef KV_STANDIN_REPORT
constexpr bool Report = true;
#else
constexpr bool Report = false;
#endif

namespace {

constexpr int Digit = KV_STANDIN_DIGIT;
constexpr char Name[] = {'!', 'k', 'v', '.', '{', char('0' + Digit), '}', 0};
constexpr int WaitForVoiceFrames = 200;  // longer than one pass of any loop

dos::FarBlock PaletteBuffer("PaletteBuffer", 768);
dos::FarBlock ExecParams("ExecParams", 64);

std::string Hex(uint8_t v) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", v);
  return buf;
}

uint8_t ReadIndexed(uint16_t port, uint8_t index) {
  uint8_t saved = dos::inportb(port);
  dos::outportb(port, index);
  uint8_t value = dos::inportb(uint16_t(port + 1));
  dos::outportb(port, saved);
  return value;
}

std::string MailboxBytes() {
  std::string out;
  for (uint32_t a = 0xFFE0; a <= 0xFFFF; ++a)
    out += (out.empty() ? "" : " ") + Hex(dos::peekb(pc::FarPtr{Mailbox::Segment, uint16_t(a)}));
  return out;
}

void PrintReport() {
  uint8_t memory_mode = ReadIndexed(0x3C4, 0x04);
  uint8_t read_map = ReadIndexed(0x3CE, 0x04);
  std::string text = std::string(Name) + " mode " + Hex(GetVideoMode()) + " mapmask " +
                     Hex(ReadIndexed(0x3C4, 0x02)) + " memmode " + Hex(memory_mode) +
                     " readmap " + Hex(read_map) + "\r\n";
  text += "cpu " + MailboxBytes() + "\r\n";
  if (!(memory_mode & 0x08)) {  // chain-4 off: byte a of the plane Read Map Select names
    uint8_t saved_index = dos::inportb(0x3CE);
    for (uint8_t p = 0; p < 4; ++p) {
      dos::outport(0x3CE, uint16_t(p << 8 | 0x04));
      text += "plane" + std::to_string(p) + " " + MailboxBytes() + "\r\n";
    }
    dos::outport(0x3CE, uint16_t(read_map << 8 | 0x04));
    dos::outportb(0x3CE, saved_index);
  }
  dos::WriteStdout(text);
}

// The exit code in EXITCODE.{d}, or `fallback` when there is no such file.
uint8_t ExitCodeFromFile(uint8_t fallback) {
  pc::FarPtr name = ExecParams.at(32);
  const char file[] = {'E', 'X', 'I', 'T', 'C', 'O', 'D', 'E', '.', '{', char('0' + Digit), '}', 0};
  dos::WriteFar(name, file, sizeof file);
  dos::Regs r;
  r.ax = 0x3D00;
  r.ds = name.seg;
  r.dx = name.off;
  dos::intr(0x21, r);
  if (r.carry()) return fallback;
  uint16_t handle = r.ax;
  pc::FarPtr buf = ExecParams.at(0);
  r = {};
  r.ax = 0x3F00;
  r.bx = handle;
  r.cx = 16;
  r.ds = buf.seg;
  r.dx = buf.off;
  dos::intr(0x21, r);
  uint16_t n = r.carry() ? 0 : r.ax;
  r = {};
  r.ax = 0x3E00;
  r.bx = handle;
  dos::intr(0x21, r);
  int code = 0;
  for (uint16_t i = 0; i < n; ++i) {
    uint8_t c = dos::peekb(buf + i);
    if (c < '0' || c > '9') break;
    code = code * 10 + (c - '0');
  }
  return uint8_t(code);
}

// The intro program's first run hands over to !kv.{1} with a Mailbox of
// its own; true when the child asked to stop the show.
bool RunFirstPart() {
  WriteMailboxPtr(Mailbox::PalettePtr, PaletteBuffer.ptr());
  WriteMailboxPtr(Mailbox::VoiceDriverPtr, VoiceDriverPtr);
  WriteMailboxPtr(Mailbox::VoiceStatusPtr, VoiceStatusPtr);
  WriteRunMarker(NormalRunMarker);
  pc::FarPtr block = ExecParams.ptr();
  pc::FarPtr tail = ExecParams.at(16);
  pc::FarPtr name = ExecParams.at(32);
  dos::pokeb(tail, 0);
  dos::pokeb(tail + 1, 0x0D);
  dos::pokew(block, 0);
  dos::pokew(block + 2, tail.off);
  dos::pokew(block + 4, tail.seg);
  const char file[] = "!kv.{1}";
  dos::WriteFar(name, file, sizeof file);
  dos::Regs r;
  r.ax = 0x4B00;
  r.ds = name.seg;
  r.dx = name.off;
  r.es = block.seg;
  r.bx = block.off;
  dos::intr(0x21, r);
  if (r.carry()) return false;
  r = {};
  r.ax = 0x4D00;
  dos::intr(0x21, r);
  return r.ax == QuitExitCode;
}

// The predecessor's loop ends after its current pass.
void EndVoiceLoop() {
  BreakVoiceLoop();
  for (int i = 0; i < WaitForVoiceFrames && dos::peekb(VoiceStatusPtr) != 0; ++i) WaitNextRetrace();
}

void ShowFrames() {
  for (int i = 0; i < KV_STANDIN_FRAMES; ++i) {
    WaitNextRetrace();
    if (!Report && DelReleased()) dos::Halt(QuitExitCode);
  }
}

[[noreturn]] void End(uint8_t code) {
  dos::Halt(Report ? ExitCodeFromFile(code) : code);
}

void Main() {
  if (Report) PrintReport();
  switch (Digit) {
    case 0: {  // the intro program: first or closing run
      RequireVideoMode13(IntroNotLoaded);
      uint8_t marker = ReadRunMarker();
      if (marker != NormalRunMarker && marker != ClosingRunMarker) ReportNotLoaded(IntroNotLoaded);
      CopyMailboxPointers();
      if (marker == ClosingRunMarker) FadeCallerPalette();
      if (marker == NormalRunMarker && !Report && RunFirstPart()) dos::Halt(QuitExitCode);
      ShowFrames();
      RestoreMode13();
      End(PlainExitCode);
    }
    case 1:  // the first effect part
      CheckMailbox(FirstPartNotLoaded);
      ShowFrames();
      RestoreMode13();
      End(PartDoneExitCode);
    case 2:  // the second effect part
      CheckMailbox(SecondPartNotLoaded);
      FadeCallerPalette();
      EndVoiceLoop();
      ShowFrames();
      RestoreMode13();
      End(PartDoneExitCode);
    case 3:  // the final part: reads the Mailbox from plane 0
      dos::outportb(0x3CE, 0x04);
      dos::outportb(0x3CF, 0x04);
      CheckMailbox(FinalPartNotLoaded);
      FadeCallerPalette();
      EndVoiceLoop();
      ShowFrames();
      RestoreMode13();
      End(PartDoneExitCode);
    case 4:  // the logo preparer: leaves the wide layout as it is
      RequireVideoMode13(LogoPrepNotLoaded);
      RequireNormalRunMarker(LogoPrepNotLoaded);
      ShowFrames();
      End(PartDoneExitCode);
  }
}

}  // namespace

KV_PROGRAM(Name, KV_STANDIN_CODE_BYTES, 4096, Main)
