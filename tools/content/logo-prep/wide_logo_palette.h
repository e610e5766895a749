// The colours of the wide logo: entries 0 to 167 of the palette the final
// part shows it through. Entry 0 is the black around the logo; the ramps
// below are what the logo's pixels are quantized into. A program palette
// that shows the logo takes these 168 entries (bytes 0 to 503) as they are.
#pragma once

#include "tools/content/picture/palette_design.h"

namespace content {

inline constexpr int kWideLogoColours = 168;  // pixel values 0 to 167

// The design as text (colour and ramp statements, see palette_design.h).
extern const char kWideLogoPaletteText[];

// The parsed design: every named entry lies below kWideLogoColours and
// entries 168 to 255 stay black.
PaletteDesign WideLogoPalette();

}  // namespace content
