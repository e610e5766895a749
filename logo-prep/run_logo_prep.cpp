// The logo preparer's main flow and its program file.
#include "kit/exit_codes.h"
#include "logo-prep/logo_prep.h"
#include "pc/rt/dos.h"
#include "pc/rt/program.h"

namespace logoprep {

void RunLogoPrep() {
  CheckRunMarker();
  DrawLogoPlanes();
  dos::Halt(PartDoneExitCode);
}

}  // namespace logoprep

// The decoder and its tables (about 33 KB of static data) and the few
// routines around it; the four plane pictures are FarBlocks of their own.
KV_PROGRAM("!kv.{4}", 40 * 1024, 4096, logoprep::RunLogoPrep)
