/*
 * Turns a key name into the bytes of its press by trying three readings in turn: a name in the
 * table, a single character, then a hex scan code. The first match wins, so "F1" is the function
 * key 3Bh and not the hex code F1h. A name that fits none gives an empty vector.
 */
#include "host/key_names.h"

#include <cctype>
#include <string>

#include "pc/bios/key_characters.h"

namespace host {
namespace {

struct Named {
  const char* name;
  bool grey;
  uint8_t code;
};

// Some keys share a code and differ only in the grey flag: Enter is 1Ch, KpEnter is E0h 1Ch.
constexpr Named kKeys[] = {
    {"Esc", false, 0x01},       {"Minus", false, 0x0C},     {"Equals", false, 0x0D},
    {"Backspace", false, 0x0E}, {"Tab", false, 0x0F},       {"Enter", false, 0x1C},
    {"Ctrl", false, 0x1D},      {"LShift", false, 0x2A},    {"RShift", false, 0x36},
    {"Alt", false, 0x38},       {"Space", false, 0x39},     {"CapsLock", false, 0x3A},
    {"F1", false, 0x3B},        {"F2", false, 0x3C},        {"F3", false, 0x3D},
    {"F4", false, 0x3E},        {"F5", false, 0x3F},        {"F6", false, 0x40},
    {"F7", false, 0x41},        {"F8", false, 0x42},        {"F9", false, 0x43},
    {"F10", false, 0x44},       {"F11", false, 0x57},       {"F12", false, 0x58},
    {"KpDel", false, 0x53},     {"KpIns", false, 0x52},     {"KpEnter", true, 0x1C},
    {"Del", true, 0x53},        {"Ins", true, 0x52},        {"Home", true, 0x47},
    {"End", true, 0x4F},        {"PgUp", true, 0x49},       {"PgDn", true, 0x51},
    {"Up", true, 0x48},         {"Down", true, 0x50},       {"Left", true, 0x4B},
    {"Right", true, 0x4D},      {"RCtrl", true, 0x1D},      {"RAlt", true, 0x38},
};

// The casts to uint8_t matter: tolower is undefined for negative char values.
bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

}  // namespace

std::vector<uint8_t> KeyPressCodes(std::string_view name) {
  for (const Named& k : kKeys) {
    if (!IEquals(name, k.name)) continue;
    if (k.grey) return {0xE0, k.code};
    return {k.code};
  }
  if (name.size() == 1) {
    char c = char(std::tolower(uint8_t(name[0])));
    // Finds the lowest code whose character matches in lower case, so "A" and "a" name the same
    // key. Codes stop below 80h because bit 7 marks a release.
    for (uint8_t code = 1; code < 0x80; ++code)
      if (c != '\0' && pc::KeyAscii(code) == uint8_t(c)) return {code};
  }
  // Four characters is the longest form, as in "0x39", which gives 39h.
  if (!name.empty() && name.size() <= 4) {
    std::string hex(name);
    if (hex.rfind("0x", 0) == 0) hex = hex.substr(2);
    if (!hex.empty() && hex.size() <= 2) {
      // Checking the digits first keeps stoul from throwing, and two digits always fit a byte.
      for (char c : hex)
        if (!std::isxdigit(uint8_t(c))) return {};
      return {uint8_t(std::stoul(hex, nullptr, 16))};
    }
  }
  return {};
}

}  // namespace host
