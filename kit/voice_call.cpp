/*
 * One register block carries the arguments in and brings the driver's AX back.
 */
#include "kit/voice_call.h"

#include "pc/rt/dos.h"

uint16_t CallVoiceDriver(pc::FarPtr driver, uint16_t function, uint16_t ax, pc::FarPtr es_di) {
  dos::Regs r;
  r.bx = function;
  r.ax = ax;
  r.es = es_di.seg;
  r.di = es_di.off;
  dos::farcall(driver, r);
  return r.ax;
}
