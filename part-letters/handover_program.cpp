// A test program in the place of the intro program's first run, for the
// first effect part's tests: it takes the loader's Mailbox, leaves the VGA
// in the four-page layout with a picture of its own on screen, writes the
// Mailbox for !kv.{1} with the map mask and Read Map Select on plane 3 (so
// that every byte lands in plane 3 only), starts an endless loop of a few
// hundred samples and runs !kv.{1}. When the part returns it ends with
// QuitExitCode, so that the loader's show stops there.
#include "kit/exec_part.h"
#include "kit/exit_codes.h"
#include "kit/keyboard.h"
#include "kit/mailbox.h"
#include "kit/ports.h"
#include "kit/startup_check.h"
#include "kit/vga_registers.h"
#include "kit/voice_call.h"
#include "pc/rt/dos.h"
#include "pc/rt/far_block.h"
#include "pc/rt/program.h"

namespace {

constexpr uint16_t LoopSamples = 400;  // 50 ms at 8,000 Hz
constexpr uint8_t TimeConstant8000 = 131;
constexpr uint8_t Plane3 = 3;
constexpr char PartName[] = "!kv.{1}";

dos::FarBlock PaletteBuffer("PaletteBuffer", 768);
dos::FarBlock IntroLoop("IntroLoop", LoopSamples + 17);
dos::FarBlock PartFileName("PartFileName", sizeof PartName);

// VocRepeat FFFFh, one sound block of a soft square wave, VocEndRepeat,
// VocTerminator.
void MakeIntroLoop() {
  pc::FarPtr p = IntroLoop.ptr();
  const uint8_t head[] = {6, 2, 0, 0, 0xFF, 0xFF, 1, uint8_t(LoopSamples + 2), uint8_t((LoopSamples + 2) >> 8), 0,
                          TimeConstant8000, 0};
  dos::WriteFar(p, head, sizeof head);
  for (uint16_t i = 0; i < LoopSamples; ++i) dos::pokeb(p + uint16_t(sizeof head + i), (i / 20) % 2 ? 0x90 : 0x70);
  const uint8_t tail[] = {7, 0, 0, 0, 0};
  dos::WriteFar(p + uint16_t(sizeof head + LoopSamples), tail, sizeof tail);
}

// The four-page layout with stripes in every plane and a grey DAC, so that
// the part's start from a foreign screen shows.
void EnterFourPages() {
  WriteSequencer(0x04, 0x06);
  WriteGraphicsController(0x06, 0x05);
  WriteCrtc(0x14, 0x00);
  WriteCrtc(0x17, 0xE3);
  WriteSequencer(0x02, 0xFF);
  dos::FillFar(pc::FarPtr{Mailbox::Segment, 0}, 0, 0x10000);
  for (uint16_t a = 0; a < 16000; a += 80) dos::FillFar(pc::FarPtr{Mailbox::Segment, a}, (a / 80) % 2 ? 7 : 15, 80);
  WriteGraphicsController(0x04, Plane3);
  WriteSequencer(0x02, uint8_t(1 << Plane3));
}

void Main() {
  RequireVideoMode13(IntroNotLoaded);
  RequireNormalRunMarker(IntroNotLoaded);
  CopyMailboxPointers();
  MakeIntroLoop();
  EnterFourPages();
  PrepareExecParamBlock();
  dos::WriteFar(PartFileName.ptr(), PartName, sizeof PartName);
  WriteMailboxPtr(Mailbox::PalettePtr, PaletteBuffer.ptr());
  WriteMailboxPtr(Mailbox::VoiceDriverPtr, VoiceDriverPtr);
  WriteMailboxPtr(Mailbox::VoiceStatusPtr, VoiceStatusPtr);
  WriteMailboxPtr(Mailbox::SamplePtr, IntroLoop.ptr());
  WriteRunMarker(NormalRunMarker);
  CallVoiceDriver(VoiceDriverPtr, VoiceFnOutput, 0, IntroLoop.ptr());
  if (DelReleased()) dos::Halt(QuitExitCode);
  ExecPart(PartFileName.ptr());
  dos::Halt(QuitExitCode);
}

}  // namespace

KV_PROGRAM("!kv.{0}", 8 * 1024, 2048, Main)
