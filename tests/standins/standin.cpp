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

#include "kit/exec_part.h"
#include "kit/exit_codes.h"
#include "kit/keyboard.h"
#include "kit/mailbox.h"
#include "kit/palette_fade.h"
#include "kit/ports.h"
#include "kit/retrace.h"
#include "kit/startup_check.h"
#include "kit/vga_registers.h"
#include "kit/voice_playback.h"
#include "pc/rt/dos.h"
#include "pc/rt/dos_calls.h"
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
  uint8_t memory_mode = ReadIndexed(SequencerIndexPort, 0x04);
  uint8_t read_map = ReadIndexed(GraphicsIndexPort, 0x04);
  std::string text = std::string(Name) + " mode " + Hex(GetVideoMode()) + " mapmask " +
                     Hex(ReadIndexed(SequencerIndexPort, 0x02)) + " memmode " + Hex(memory_mode) +
                     " readmap " + Hex(read_map) + "\r\n";
  text += "cpu " + MailboxBytes() + "\r\n";
  if (!(memory_mode & 0x08)) {  // chain-4 off: byte a of the plane Read Map Select names
    uint8_t saved_index = dos::inportb(GraphicsIndexPort);
    for (uint8_t p = 0; p < 4; ++p) {
      dos::outport(GraphicsIndexPort, uint16_t(p << 8 | 0x04));
      text += "plane" + std::to_string(p) + " " + MailboxBytes() + "\r\n";
    }
    dos::outport(GraphicsIndexPort, uint16_t(read_map << 8 | 0x04));
    dos::outportb(GraphicsIndexPort, saved_index);
  }
  dos::WriteStdout(text);
}

// The exit code in EXITCODE.{d}, or `fallback` when there is no such file.
uint8_t ExitCodeFromFile(uint8_t fallback) {
  pc::FarPtr name = ExecParams.at(32);
  const char file[] = {'E', 'X', 'I', 'T', 'C', 'O', 'D', 'E', '.', '{', char('0' + Digit), '}', 0};
  dos::WriteFar(name, file, sizeof file);
  uint16_t handle;
  if (dos::Open(name, dos::OpenReadOnly, handle)) return fallback;
  pc::FarPtr buf = ExecParams.at(0);
  uint16_t n = 0;
  if (dos::Read(handle, buf, 16, n)) n = 0;
  dos::Close(handle);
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
  PrepareExecParamBlock();
  pc::FarPtr name = ExecParams.at(32);
  const char file[] = "!kv.{1}";
  dos::WriteFar(name, file, sizeof file);
  ExecOutcome run = ExecPart(name);
  return !run.dos_error && run.child_exit_code == QuitExitCode;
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
      dos::outportb(GraphicsIndexPort, 0x04);
      dos::outportb(GraphicsDataPort, 0x04);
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
