// The scroller's text: written as plain text (lines starting with ';' are
// remarks; every other line break counts as one blank), carried with a blank
// at index 0, blanks after the words up to its fixed length, and the end
// mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// At most this many blanks are added after the words to reach the length.
constexpr int kScrollTextMostPadding = 40;

// The characters before the end mark, index 0 included.
std::string ParseScrollText(const std::string& text, const std::string& file);
std::string ReadScrollText(const std::string& path);

// What a pass of the text does to the scroller, as the part acts on it.
struct ScrollPass {
  int min_turn_period = 0, max_turn_period = 0, end_turn_period = 0;
  int min_phase_step = 0, max_phase_step = 0, end_phase_step = 0;
  int letters = 0;  // characters that take a slot
  int pauses = 0;
};
ScrollPass WalkScrollText(const std::string& text);

// True for the characters the scroller knows, the end mark aside.
bool IsScrollCharacter(char c);

std::vector<uint8_t> ScrollTextBytes(const std::string& text);

}  // namespace content
