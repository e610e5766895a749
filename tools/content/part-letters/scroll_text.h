// The scroller's text: entry 0 a space (read only after the end mark), then
// exactly 2,850 characters, then the end mark 40h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

constexpr int kScrollTextCharacters = 2850;
constexpr uint8_t kEndMark = 0x40;
constexpr uint8_t kPauseCode = 0xB1;
constexpr uint8_t kTab = 0x09;

// From scroll_text.txt: lines joined by one space ('#' lines are comments),
// {PAUSE} and {TAB} for the two control codes, blanks within a line kept;
// the end padded with spaces to 2,850 characters.
std::vector<uint8_t> MakeScrollText(const std::string& path);

}  // namespace content
