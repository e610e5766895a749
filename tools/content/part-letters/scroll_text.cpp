/*
 * Turns a text file into the scroller's fixed-length byte string. Lines are trimmed and joined
 * first, then the markers become single control codes, and the result is padded and framed by a
 * leading blank and the end mark. A file that cannot be opened or a text that is too long throws.
 */
#include "tools/content/part-letters/scroll_text.h"

#include <algorithm>
#include <fstream>

#include "tools/content/text/description.h"

namespace content {
namespace {

// `what` must not be empty, or the position would never advance.
std::string ReplaceAll(const std::string& text, const std::string& what, char with) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, what.size(), what) == 0) {
      out += with;
      at += what.size();
    } else {
      out += text[at++];
    }
  }
  return out;
}

std::string Trim(const std::string& line) {
  size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::vector<uint8_t> MakeScrollText(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw DescriptionError(path + ": cannot open");
  std::string text, line;
  while (std::getline(in, line)) {
    // Tested before trimming, so only a '#' in the first column starts a comment.
    if (!line.empty() && line[0] == '#') continue;
    line = Trim(line);
    if (line.empty()) continue;
    if (!text.empty()) text += ' ';
    text += line;
  }
  // Replaced before the length check, so each marker counts as one character, and after trimming,
  // so a {TAB} at a line's end survives.
  text = ReplaceAll(ReplaceAll(text, "{PAUSE}", char(kPauseCode)), "{TAB}", char(kTab));
  if (text.size() > kScrollTextCharacters) {
    throw DescriptionError(path + ": " + std::to_string(text.size()) + " characters, more than " +
                           std::to_string(kScrollTextCharacters));
  }
  text.resize(kScrollTextCharacters, ' ');
  // Entry 0 a blank, the text, the end mark.
  std::vector<uint8_t> bytes(text.size() + 2, ' ');
  std::copy(text.begin(), text.end(), bytes.begin() + 1);
  bytes.back() = kEndMark;
  return bytes;
}

}  // namespace content
