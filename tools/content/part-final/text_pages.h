// The text pages: written as plain text (pages of two or three lines,
// separated by blank lines; lines starting with ';' are remarks), each line
// centred in its 23 glyphs, carried as 70 bytes a page: the line flag, then
// the glyph numbers line after line (a two-line page fills its third line
// with blanks, which are never read).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct TextPage {
  std::vector<std::string> lines;  // two or three
};

std::vector<TextPage> ParseTextPages(const std::string& text, const std::string& file);
std::vector<TextPage> ReadTextPages(const std::string& path);

std::vector<uint8_t> TextPageBytes(const std::vector<TextPage>& pages);

}  // namespace content
