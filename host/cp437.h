// The PC character set (code page 437) as UTF-8, for showing the text
// screen on a host terminal.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// The UTF-8 form of a character of the text screen (00h shows as a blank).
const char* Cp437ToUtf8(uint8_t c);

// The rows of an 80x25 text screen (character, attribute pairs) as plain
// UTF-8 lines: up to the last row that holds text, trailing blanks cut.
std::string TextScreenLines(const uint8_t* cells);

}  // namespace host
