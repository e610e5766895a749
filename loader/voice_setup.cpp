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
#include "pc/rt/dos_calls.h"
#include "pc/api/voice_driver_image.h"

namespace loader {
namespace {

constexpr uint32_t DriverAreaSize = 3072;
// Ties the block to the size of the built-in image. LoadDriverFile uses the same constant as its
// upper limit, so a change here also changes which files are accepted.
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
// sizeof counts the closing zero, 13 bytes in all, because DOS calls take a file name ended by a
// zero byte.
dos::FarBlock DriverFileName("DriverFileName", reinterpret_cast<const uint8_t*>(DriverFileNameText),
                             sizeof DriverFileNameText);
constexpr uint32_t FindDtaSize = 43;
// A find call leaves the file size in the DTA as a 32-bit value, low word at 1Ah and high word at
// 1Ch.
constexpr uint16_t DtaFileSize = 0x1A;
dos::FarBlock FindDta("FindDta", FindDtaSize);

constexpr uint16_t SearchAnyFile = 0x07;  // read-only, hidden and system files too

// Reads VoiceDriverPtr at every call, so InitVoiceDriver must have run before any other routine
// here that calls the driver.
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

}  // namespace

dos::FarBlock DriverArea("DriverArea", DriverImage.data(), DriverAreaSize);
dos::FarBlock VoiceStatus("VoiceStatus", 2);
FarPtr VoiceDriverPtr;
uint16_t DriverInitResult;
FarPtr VoiceToPlay;

FarPtr TitleLoop() { return LoaderVoices.at(TitleLoopOffset); }
FarPtr StripLoop() { return LoaderVoices.at(StripLoopOffset); }

// Port and interrupt are set before the init call, which tests the card with them. A non-zero
// result ends the program unless ForceSb is set; then set-up goes on, with the code kept in
// DriverInitResult.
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

// The caller sets VoiceToPlay first, for example to TitleLoop() or StripLoop().
void StartVoice() { DriverCall(VoiceFnOutput, 0, VoiceToPlay); }

// Each failure after the open closes the handle before the program halts. A file shorter than the
// area replaces only its first bytes.
void LoadDriverFile() {
  uint16_t handle;
  if (dos::Open(DriverFileName.ptr(), dos::OpenReadWrite, handle)) DriverFileMissing();

  // The size as the directory lists it.
  dos::SetDta(FindDta.ptr());
  if (dos::FindFirst(DriverFileName.ptr(), SearchAnyFile)) {
    dos::Close(handle);
    DriverFileMissing();
  }
  // Both words are needed: a file of 65,537 bytes has low word 1 and high word 1, and the low word
  // alone would pass it as 1 byte.
  uint32_t size = uint32_t(dos::peekw(FindDta.at(DtaFileSize))) |
                  (uint32_t(dos::peekw(FindDta.at(DtaFileSize + 2))) << 16);
  // Exactly 3072 bytes is still accepted. This limit keeps the read inside DriverArea and makes
  // the cast to 16 bits below lossless.
  if (size > DriverAreaSize) {
    dos::Close(handle);
    DriverFileError("There was an error loading the CT-VOICE.DRV (File mustn't be larger than 3KB!)");
  }

  uint16_t bytes_read;
  bool read_failed = dos::Read(handle, DriverArea.ptr(), uint16_t(size), bytes_read) != 0;
  dos::Close(handle);
  if (read_failed) DriverFileMissing();
}

}  // namespace loader
