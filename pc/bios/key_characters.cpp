#include "pc/bios/key_characters.h"

namespace pc {
namespace {

// Set-1 press codes 00h-39h and their unshifted characters.
constexpr char kAscii[] =
    "\0\x1b"
    "1234567890-=\b\tqwertyuiop[]\r\0asdfghjkl;'`\0\\zxcvbnm,./\0*\0 ";

}  // namespace

uint8_t KeyAscii(uint8_t code) { return code < sizeof kAscii - 1 ? uint8_t(kAscii[code]) : 0; }

}  // namespace pc
