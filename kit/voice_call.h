// Calls into the Sound Blaster voice driver: a far call to the driver's
// entry with the function number in BX, a value in AX and a far address in
// ES:DI; the driver answers in AX.
#pragma once

#include <cstdint>

#include "pc/api/machine_interface.h"

inline constexpr uint16_t VoiceFnSetPort = 1;
inline constexpr uint16_t VoiceFnSetIrq = 2;
inline constexpr uint16_t VoiceFnInit = 3;
inline constexpr uint16_t VoiceFnSpeaker = 4;
inline constexpr uint16_t VoiceFnSetStatus = 5;
inline constexpr uint16_t VoiceFnOutput = 6;
inline constexpr uint16_t VoiceFnStop = 8;
inline constexpr uint16_t VoiceFnTerminate = 9;
inline constexpr uint16_t VoiceFnBreakLoop = 12;

// One driver call through `driver`; returns the driver's AX.
uint16_t CallVoiceDriver(pc::FarPtr driver, uint16_t function, uint16_t ax = 0,
                         pc::FarPtr es_di = {});
