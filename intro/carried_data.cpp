// The intro program's carried pictures, palettes and voices, each in a
// block of the program's memory, and StartVoice.
#include "kit/voice_call.h"
#include "kit/voice_playback.h"
#include "intro/intro.h"
#include "kv_data_intro.h"

// This program's picture streams begin with six zero bytes; one of the
// opening's pictures begins with "GIF87a" and is read with the settings of
// the streams before it.
extern const uint8_t GifSignature[6] = {0, 0, 0, 0, 0, 0};

namespace intro {

dos::FarBlock HandPicture("HandPicture", kHandPicture, kHandPictureSize);
dos::FarBlock BoltPicture1("BoltPicture1", kBoltPicture1, kBoltPicture1Size);
dos::FarBlock BoltPicture2("BoltPicture2", kBoltPicture2, kBoltPicture2Size);
dos::FarBlock WordmarkPicture("WordmarkPicture", kWordmarkPicture, kWordmarkPictureSize);
dos::FarBlock CyclingPicture1("CyclingPicture1", kCyclingPicture1, kCyclingPicture1Size);
dos::FarBlock CyclingPicture2("CyclingPicture2", kCyclingPicture2, kCyclingPicture2Size);
dos::FarBlock ClosingPicture("ClosingPicture", kClosingPicture, kClosingPictureSize);
dos::FarBlock OpeningPalette("OpeningPalette", kOpeningPalette, kOpeningPaletteSize);
dos::FarBlock CyclingPalette("CyclingPalette", kCyclingPalette, kCyclingPaletteSize);
dos::FarBlock IntroLoop("IntroLoop", kIntroLoop, kIntroLoopSize);
dos::FarBlock CyclingSample1("CyclingSample1", kCyclingSample1, kCyclingSample1Size);
dos::FarBlock CyclingSample2("CyclingSample2", kCyclingSample2, kCyclingSample2Size);
dos::FarBlock OpeningSample1("OpeningSample1", kOpeningSample1, kOpeningSample1Size);
dos::FarBlock OpeningSample2("OpeningSample2", kOpeningSample2, kOpeningSample2Size);

FarPtr VoiceToPlay;

void StartVoice() { CallVoiceDriver(VoiceFnOutput, 0, VoiceToPlay); }

}  // namespace intro
