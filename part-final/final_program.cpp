// !kv.{3}: the program file. Its memory: code and static data (the tables
// of motion, palettes, slots and play list) and stack, besides the carried
// blocks (letter animations, blank box, font, pages, scroll text, voices)
// that DOS lays out from their declarations.
#include "part-final/final_part.h"
#include "pc/rt/program.h"

namespace {
constexpr uint32_t FinalPartCodeBytes = 24 * 1024;
constexpr uint32_t FinalPartStackBytes = 16 * 1024;
[[noreturn]] void Main() { final_part::RunFinalPart(); }
}  // namespace

KV_PROGRAM("!kv.{3}", FinalPartCodeBytes, FinalPartStackBytes, Main)
