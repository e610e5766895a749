/*
 * Converts page text to fixed-size records: ReadTextPages loads a file, ParseTextPages splits and
 * checks it, and TextPageBytes centres and encodes the result. The encoder repeats none of the
 * parser's checks, so its input must already have lines that fit and characters the font knows.
 */
#include "tools/content/part-final/text_pages.h"

#include <fstream>
#include <sstream>

#include "tools/content/part-final/final_layout.h"
#include "tools/content/part-final/text_font.h"
#include "tools/content/text/description.h"

namespace content {

std::vector<TextPage> ParseTextPages(const std::string& text, const std::string& file) {
  std::vector<TextPage> pages;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  TextPage page;
  auto finish = [&] {
    // Several blank lines in a row, or one at the start, make no page.
    if (page.lines.empty()) return;
    if (page.lines.size() < 2 || page.lines.size() > 3) {
      throw DescriptionError(file + ":" + std::to_string(number) + ": a page has two or three lines");
    }
    pages.push_back(page);
    page = TextPage{};
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == ';') continue;
    // Only trailing blanks go: a line of nothing but blanks ends the page, while leading ones stay
    // and count in the centring.
    size_t end = line.find_last_not_of(' ');
    line = end == std::string::npos ? "" : line.substr(0, end + 1);
    if (line.empty()) {
      finish();
      continue;
    }
    if (static_cast<int>(line.size()) > kPageLineGlyphs) {
      throw DescriptionError(file + ":" + std::to_string(number) + ": a line holds at most 23 characters");
    }
    for (char c : line) {
      if (!GlyphNumber(c)) {
        throw DescriptionError(file + ":" + std::to_string(number) + ": the font has no '" + std::string(1, c) + "'");
      }
    }
    page.lines.push_back(line);
  }
  // The last page needs no blank line after it.
  finish();
  return pages;
}

std::vector<TextPage> ReadTextPages(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw DescriptionError("cannot read " + path);
  std::stringstream all;
  all << in.rdbuf();
  return ParseTextPages(all.str(), path);
}

std::vector<uint8_t> TextPageBytes(const std::vector<TextPage>& pages) {
  std::vector<uint8_t> out;
  for (const TextPage& p : pages) {
    out.push_back(p.lines.size() == 3 ? kThreeLineFlag : kTwoLineFlag);
    for (size_t l = 0; l < 3; ++l) {
      std::string line = l < p.lines.size() ? p.lines[l] : "";
      // An odd remainder goes to the right: 20 characters leave 3 blanks, 1 before and 2 after. A
      // line longer than the 23 cells would wrap this unsigned subtraction.
      size_t left = (kPageLineGlyphs - line.size()) / 2;
      std::string cells = std::string(left, ' ') + line;
      cells.resize(kPageLineGlyphs, ' ');
      for (char c : cells) out.push_back(*GlyphNumber(c));
    }
  }
  return out;
}

}  // namespace content
