// A font file opened with FreeType.
#pragma once

#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace content {

// Owns a FreeType library and face. Copying is deleted because two copies would release the same
// handles; the pointer from face() is good only while this object lives.
class FontFace {
 public:
  explicit FontFace(const std::string& path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  FT_Face face() const { return face_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

}  // namespace content
