/*
 * Steps through a play list and hands each entry to the driver.
 */
#include "kit/voice_playback.h"

#include "kit/startup_check.h"
#include "kit/voice_call.h"

pc::FarPtr PlayList[256];
uint8_t PlayIndex = 0;

namespace {
uint8_t LastPlayEntry = 255;
uint8_t RestartPlayEntry = 1;
}  // namespace

void SetPlayListBounds(uint8_t last_play_entry, uint8_t restart_play_entry) {
  LastPlayEntry = last_play_entry;
  RestartPlayEntry = restart_play_entry;
}

uint16_t CallVoiceDriver(uint16_t function, uint16_t ax, pc::FarPtr es_di) {
  return CallVoiceDriver(VoiceDriverPtr, function, ax, es_di);
}

void PlayNext() {
  // The step comes before the call, so PlayIndex 0 plays entry 1; with bounds 37 and 6, index 37
  // steps to 38 and wraps to 6.
  ++PlayIndex;
  if (PlayIndex > LastPlayEntry) PlayIndex = RestartPlayEntry;
  CallVoiceDriver(VoiceFnOutput, 0, PlayList[PlayIndex]);
}

void BreakVoiceLoop() { CallVoiceDriver(VoiceFnBreakLoop, 1); }

void StopVoice() { CallVoiceDriver(VoiceFnStop); }
