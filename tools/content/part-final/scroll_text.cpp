/*
 * Brings the scroller's text to its fixed length and measures what its control characters do.
 * ReadScrollText passes a file's contents to ParseScrollText, which refuses characters and lengths
 * that do not fit. WalkScrollText follows the turn period and phase step through the finished
 * string and reports their extremes without enforcing limits. ScrollTextBytes adds the end mark
 * last, outside the counted length.
 */
#include "tools/content/part-final/scroll_text.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/content/part-final/final_layout.h"
#include "tools/content/text/description.h"

namespace content {

// 'Z', lower case, digits and the end mark '@' are refused, so the text cannot hold an early end
// mark.
bool IsScrollCharacter(char c) {
  if (c >= kFirstAnimatedLetter && c <= kLastAnimatedLetter) return true;
  switch (c) {
    case ' ':
    case kScrollBlankBox:
    case kScrollPause:
    case kScrollFaster:
    case kScrollSlower:
    case kScrollPhaseUp:
    case kScrollPhaseDown:
    case kScrollLogoFast:
    case kScrollLogoSlow:
      return true;
    default:
      return false;
  }
}

std::string ParseScrollText(const std::string& text, const std::string& file) {
  std::string out = " ";
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool first = true;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only a ';' in the first column starts a comment; such a line adds no joining blank either.
    if (!line.empty() && line[0] == ';') continue;
    for (char c : line) {
      if (!IsScrollCharacter(c)) {
        throw DescriptionError(file + ":" + std::to_string(number) + ": the scroller has no '" +
                               std::string(1, c) + "'");
      }
    }
    if (!first) out += ' ';
    out += line;
    first = false;
  }
  // Trailing blanks go before the length checks, so they never make a text too long. A text of
  // blanks alone keeps the one at index 0.
  size_t end = out.find_last_not_of(' ');
  out.resize(end == std::string::npos ? 1 : end + 1);
  if (static_cast<int>(out.size()) > kScrollTextCharacters) {
    throw DescriptionError(file + ": the text is " + std::to_string(out.size() - kScrollTextCharacters) +
                           " characters too long");
  }
  if (static_cast<int>(out.size()) + kScrollTextMostPadding < kScrollTextCharacters) {
    throw DescriptionError(file + ": the text is " +
                           std::to_string(kScrollTextCharacters - static_cast<int>(out.size())) +
                           " characters short of its length");
  }
  out.resize(kScrollTextCharacters, ' ');
  return out;
}

std::string ReadScrollText(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw DescriptionError("cannot read " + path);
  std::stringstream all;
  all << in.rdbuf();
  return ParseScrollText(all.str(), path);
}

ScrollPass WalkScrollText(const std::string& text) {
  ScrollPass p;
  int period = kScrollStartTurnPeriod, phase = 0;
  p.min_turn_period = p.max_turn_period = period;
  // Index 0 is skipped, so the leading blank is not counted as a letter.
  for (size_t i = 1; i < text.size(); ++i) {
    switch (text[i]) {
      case kScrollFaster: --period; break;
      case kScrollSlower: ++period; break;
      case kScrollPhaseUp: phase += kLetterFrameBytes; break;
      case kScrollPhaseDown: phase -= kLetterFrameBytes; break;
      case kScrollLogoFast:
      case kScrollLogoSlow: break;
      // A pause also takes a letter's place, so it raises both counts.
      case kScrollPause:
        ++p.pauses;
        ++p.letters;
        break;
      default: ++p.letters; break;
    }
    // Taken after every character, so passing extremes show: "<<>" runs 5, 4, 3, 4, giving minimum
    // 3, maximum 5 and end 4.
    p.min_turn_period = std::min(p.min_turn_period, period);
    p.max_turn_period = std::max(p.max_turn_period, period);
    p.min_phase_step = std::min(p.min_phase_step, phase);
    p.max_phase_step = std::max(p.max_phase_step, phase);
  }
  p.end_turn_period = period;
  p.end_phase_step = phase;
  return p;
}

std::vector<uint8_t> ScrollTextBytes(const std::string& text) {
  std::vector<uint8_t> out(text.begin(), text.end());
  out.push_back(static_cast<uint8_t>(kScrollEndMark));
  return out;
}

}  // namespace content
