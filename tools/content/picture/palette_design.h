// A palette designed as single colours and ramps, read from a description:
//
//   colour 0 #000000
//   ramp sky first=1 count=48
//   stop 0.00 #000000
//   stop 0.60 #5a1a6e
//   stop 1.00 #ffd27a
//
// Entries that nothing names stay black.
#pragma once

#include <string>
#include <vector>

#include "tools/content/picture/dac_palette.h"
#include "tools/content/picture/ramp.h"
#include "tools/content/text/description.h"

namespace content {

struct PaletteDesign {
  DacPalette dac{};
  std::vector<Ramp> ramps;

  const Ramp& Find(const std::string& name) const;
  int IndexOf(const std::string& name) const;  // position in `ramps`
};

PaletteDesign ParsePaletteDesign(const std::vector<Statement>& statements);
PaletteDesign ReadPaletteDesign(const std::string& path);

}  // namespace content
