// The loader's side of the voice driver: the resident DriverArea (the
// built-in image, or CT-VOICE.DRV read over it), its set-up before the show
// and shut-down at the end, and the two looped voices the loader starts.
#include <array>

#include "kit/exit_codes.h"
#include "kit/keyboard.h"
#include "kit/voice_call.h"
#include "kv_data_loader.h"
#include "loader/loader.h"
#include "pc/rt/crt.h"
#include "pc/rt/dos.h"
#include "pc/sound/driver_image_format.h"

namespace loader {
namespace {

constexpr uint32_t DriverAreaSize = 3072;
static_assert(DriverAreaSize == pc::kDriverImageSize);

// The built-in driver: the header the machine's driver answers to, the
// rest zero.
constexpr std::array<uint8_t, DriverAreaSize> BuiltInDriverImage() {
  std::array<uint8_t, DriverAreaSize> image{};
  for (size_t i = 0; i < pc::kDriverHeaderSize; ++i) image[i] = pc::kDriverHeader[i];
  return image;
}
constexpr std::array<uint8_t, DriverAreaSize> DriverImage = BuiltInDriverImage();

// StripLoop and TitleLoop in one carried data segment.
constexpr uint16_t StripLoopOffset = 0x0000;
constexpr uint16_t TitleLoopOffset = 0x2E02;
dos::FarBlock LoaderVoices("LoaderVoices", kLoaderVoices, kLoaderVoicesSize);

constexpr char DriverFileNameText[] = "CT-VOICE.DRV";
dos::FarBlock DriverFileName("DriverFileName", reinterpret_cast<const uint8_t*>(DriverFileNameText),
                             sizeof DriverFileNameText);
constexpr uint32_t FindDtaSize = 43;
constexpr uint16_t DtaFileSize = 0x1A;
dos::FarBlock FindDta("FindDta", FindDtaSize);

constexpr uint8_t OpenReadWrite = 0x02;  // access mode 2, compatibility sharing
constexpr uint16_t SearchAnyFile = 0x07;  // read-only, hidden and system files too

uint16_t DriverCall(uint16_t fn, uint16_t ax = 0, FarPtr data = {}) {
  return CallVoiceDriver(VoiceDriverPtr, fn, ax, data);
}

[[noreturn]] void DriverFileError(const char* text) {
  crt::Write("\n\r");
  crt::WriteLn(text);
  dos::Halt(PlainExitCode);
}

[[noreturn]] void DriverFileMissing() {
  DriverFileError("There was an error loading the CT-VOICE.DRV. Please place file in current path.");
}

void CloseFile(uint16_t handle) {
  dos::Regs r;
  r.ax = 0x3E00;
  r.bx = handle;
  dos::intr(0x21, r);
}

}  // namespace

dos::FarBlock DriverArea("DriverArea", DriverImage.data(), DriverAreaSize);
dos::FarBlock VoiceStatus("VoiceStatus", 2);
FarPtr VoiceDriverPtr;
uint16_t DriverInitResult;
FarPtr VoiceToPlay;

FarPtr TitleLoop() { return LoaderVoices.at(TitleLoopOffset); }
FarPtr StripLoop() { return LoaderVoices.at(StripLoopOffset); }

void InitVoiceDriver() {
  VoiceDriverPtr = DriverArea.ptr();
  DriverCall(VoiceFnSetPort, BasePort);
  DriverCall(VoiceFnSetIrq, DmaIrq);
  DriverInitResult = DriverCall(VoiceFnInit);
  if (DriverInitResult != 0 && !ForceSb) ReportDriverError();
  DriverCall(VoiceFnSetStatus, 0, VoiceStatus.ptr());
}

void ReportDriverError() {
  const char* text;
  switch (DriverInitResult) {
    case 1: text = "VOICE CARD FAILS"; break;
    case 2: text = "I/O READ/WRITE FAILS"; break;
    case 3: text = "INTERRUPT FOR DMA FAILS"; break;
    default: text = "UNKNOWN ERROR TYPE"; break;
  }
  crt::WriteLn();
  crt::Write("The Soundblaster Card failed it's initialization: ");
  crt::WriteLn(text);
  crt::WriteLn("Get help with /? or use the /NOSB option");
  UnmaskKeyboardIrq();
  dos::Halt(PlainExitCode);
}

void CloseVoiceDriver() {
  DriverCall(VoiceFnSpeaker, 0);
  DriverCall(VoiceFnTerminate);
}

void StartVoice() { DriverCall(VoiceFnOutput, 0, VoiceToPlay); }

void LoadDriverFile() {
  dos::Regs r;
  r.ax = 0x3D00 | OpenReadWrite;
  r.ds = DriverFileName.ptr().seg;
  r.dx = DriverFileName.ptr().off;
  dos::intr(0x21, r);
  if (r.carry()) DriverFileMissing();
  uint16_t handle = r.ax;

  // The size as the directory lists it.
  r = {};
  r.ax = 0x1A00;
  r.ds = FindDta.ptr().seg;
  r.dx = FindDta.ptr().off;
  dos::intr(0x21, r);
  r = {};
  r.ax = 0x4E00;
  r.cx = SearchAnyFile;
  r.ds = DriverFileName.ptr().seg;
  r.dx = DriverFileName.ptr().off;
  dos::intr(0x21, r);
  if (r.carry()) {
    CloseFile(handle);
    DriverFileMissing();
  }
  uint32_t size = uint32_t(dos::peekw(FindDta.at(DtaFileSize))) |
                  (uint32_t(dos::peekw(FindDta.at(DtaFileSize + 2))) << 16);
  if (size > DriverAreaSize) {
    CloseFile(handle);
    DriverFileError("There was an error loading the CT-VOICE.DRV (File mustn't be larger than 3KB!)");
  }

  r = {};
  r.ax = 0x3F00;
  r.bx = handle;
  r.cx = uint16_t(size);
  r.ds = DriverArea.ptr().seg;
  r.dx = DriverArea.ptr().off;
  dos::intr(0x21, r);
  bool read_failed = r.carry();
  CloseFile(handle);
  if (read_failed) DriverFileMissing();
}

}  // namespace loader
