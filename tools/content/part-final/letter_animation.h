// Letters that turn about their horizontal axis: each letter is a solid of
// some depth, cut from a font's outline, turned in 14 steps of a full turn,
// lit from the upper left and seen in perspective from the front; its faces
// and its sides are shaded into two ramps of the palette with an ordered
// dither. A letter that would leave its frame as it turns is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/glyph/coverage_colours.h"
#include "tools/content/glyph/font_face.h"
#include "tools/content/picture/image.h"
#include "tools/content/text/description.h"

namespace content {

struct LetterStyle {
  std::string font = "DejaVuSans-Bold.ttf";
  double height = 18.0;     // pixels, the letter's ink upright
  double max_width = 22.0;  // pixels; wider letters are narrowed to this
  double depth = 4.0;       // pixels, front face to back face
  double eye = 80.0;        // pixels from the axis of the turn to the eye
  double bevel = 0.9;       // how far the faces' edges lean outwards
  double bevel_reach = 0.9; // pixels, how far in from the edge the lean begins
  double light_x = -0.5, light_y = 0.7, light_z = 0.6;  // towards the light, y up
  double ambient = 0.12;
  double diffuse = 0.55;
  double specular = 0.5;
  double shininess = 24.0;
  double chrome = 0.3;         // how much the sky above and the ground below show in the faces
  double chrome_spread = 4.0;  // how steeply the mirrored sky turns into ground
  double side_light = 0.8;     // the walls' light against the faces'
  ColourRange face{192, 48};
  ColourRange side{240, 16};
};

// Reads "letters key=value..." from a description (keys as the fields
// above); the faces and the sides take the colour ranges passed in.
LetterStyle ParseLetterStyle(const std::vector<Statement>& statements, ColourRange face, ColourRange side);

// The 14 frames of one letter, each a 26x24 picture (frame 0 upright,
// frame 7 upside down).
std::vector<IndexedImage> TurnLetter(const FontFace& font, char letter, const LetterStyle& style);

// The frames one after another in the carried byte order (plane strips).
std::vector<uint8_t> LetterAnimationBytes(const std::vector<IndexedImage>& frames);

}  // namespace content
