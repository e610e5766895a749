// The start-up check: the mode test and the run marker test only.
#include "kit/startup_check.h"
#include "logo-prep/logo_prep.h"

namespace logoprep {

void CheckRunMarker() {
  RequireVideoMode13(LogoPrepNotLoaded);
  RequireNormalRunMarker(LogoPrepNotLoaded);
}

}  // namespace logoprep
