// A part's voice output through the driver it borrows (VoiceDriverPtr):
// its play list of voice data, played one entry after another, and the
// calls that break the predecessor's loop and stop the output.
#pragma once

#include <cstdint>

#include "pc/api/machine_interface.h"

// Entries 1 to the part's last entry point at voice data; entry 0 is not
// used. 256 entries: no 8-bit PlayIndex reaches past the table.
extern pc::FarPtr PlayList[256];
// The entry started last.
extern uint8_t PlayIndex;

// The part's last entry before the wrap and the entry that follows it;
// each part sets them before its first PlayNext.
void SetPlayListBounds(uint8_t last_play_entry, uint8_t restart_play_entry);

// A driver call through the part's VoiceDriverPtr.
uint16_t CallVoiceDriver(uint16_t function, uint16_t ax = 0, pc::FarPtr es_di = {});

// Starts the next entry, after the last one the restart entry.
void PlayNext();
// Leaves the running endless loop at once.
void BreakVoiceLoop();
// Ends the voice output at once.
void StopVoice();
