/*
 * Ties one FreeType library and one face to the lifetime of an object.
 */
#include "tools/content/glyph/font_face.h"

#include <stdexcept>

namespace content {

FontFace::FontFace(const std::string& path) : path_(path) {
  if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType does not start");
  if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
    // A constructor that throws gets no destructor call, so the library is released here.
    FT_Done_FreeType(library_);
    throw std::runtime_error(path + ": not a font FreeType can open");
  }
}

FontFace::~FontFace() {
  // The face belongs to the library, so it goes first.
  FT_Done_Face(face_);
  FT_Done_FreeType(library_);
}

}  // namespace content
