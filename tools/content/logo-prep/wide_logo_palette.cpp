/*
 * Keeps the wide logo's colour design as text and turns it into a palette on request. The text is
 * compiled in, so the parse needs no data directory, and the final part can take the same first
 * 168 colours as the logo's own programs.
 */
#include "tools/content/logo-prep/wide_logo_palette.h"

#include "tools/content/text/description.h"

namespace content {

// The ramps join without gap or overlap: 1-40, 41-80, 81-112, 113-136, 137-152 and 153-167.
// Changing one count means moving each later first, and the last ramp must still end at 167.
const char kWideLogoPaletteText[] = R"(
# Colour 0: the black around the logo, above and below it on the screen.
colour 0 #000000

# Chrome faces, upper half: a cold sky, deep blue up to white at the
# horizon line that runs through the letters.
ramp chrome_sky first=1 count=40
stop 0.00 #000000
stop 0.18 #06103a
stop 0.42 #1a3c90
stop 0.66 #4c8ce0
stop 0.86 #b4dcff
stop 1.00 #ffffff

# Chrome faces, lower half: a warm ground below that horizon, dark plum
# through copper to a pale gold glare.
ramp chrome_ground first=41 count=40
stop 0.00 #000000
stop 0.20 #240818
stop 0.42 #6a1c30
stop 0.62 #b4482c
stop 0.80 #f09c48
stop 0.92 #ffe0a0
stop 1.00 #ffffff

# The letters' sides, extruded down and to the right: blue-violet steel,
# darkest where they turn away.
ramp side first=81 count=32
stop 0.00 #000000
stop 0.30 #140c34
stop 0.60 #3a2c78
stop 0.85 #7462c0
stop 1.00 #b8aef0

# The horizon line behind the letters: a thin band of hot light.
ramp horizon first=113 count=24
stop 0.00 #000000
stop 0.40 #3c0c40
stop 0.70 #b02c78
stop 0.90 #ff8cb4
stop 1.00 #fff0f8

# Glints on the chrome's corners.
ramp glint first=137 count=16
stop 0.00 #000000
stop 0.50 #6c8cc8
stop 1.00 #ffffff

# Faint stars on the black plate behind the letters.
ramp star first=153 count=15
stop 0.00 #000000
stop 0.60 #38446c
stop 1.00 #c8d4ff
)";

PaletteDesign WideLogoPalette() {
  return ParsePaletteDesign(ParseDescription(kWideLogoPaletteText, "wide_logo_palette"));
}

}  // namespace content
