/*
 * Checks the way from an SDL scancode through PcKeyFor to the bytes that AppendPress and
 * AppendRelease produce, one key to a test. In the table a release is the press with bit 7 set in
 * its last byte, and an E0h prefix stays the same in both: right Ctrl is E0h 1Dh, then E0h 9Dh. A
 * separate test covers keys that must give no ScanKey.
 */
#include "host/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace host {
namespace {

// Both byte strings are written out in full, so a wrong release bit or a lost prefix shows up as a
// plain mismatch.
struct Case {
  SDL_Scancode scancode;
  std::vector<uint8_t> press, release;
};

class SdlKeysTest : public ::testing::TestWithParam<Case> {};

TEST_P(SdlKeysTest, SendsTheKeysSet1Codes) {
  auto key = PcKeyFor(GetParam().scancode);
  // Must stop the test here: reading *key from an empty optional is undefined.
  ASSERT_TRUE(key) << SDL_GetScancodeName(GetParam().scancode);
  // Two vectors, because the Append functions add to what is there; the front end relies on that
  // to gather several releases in one.
  std::vector<uint8_t> press, release;
  AppendPress(*key, press);
  AppendRelease(*key, release);
  EXPECT_EQ(press, GetParam().press) << SDL_GetScancodeName(GetParam().scancode);
  EXPECT_EQ(release, GetParam().release) << SDL_GetScancodeName(GetParam().scancode);
}

// Keys that share a code differ by the prefix alone: the keypad's 8 is 48h, the grey Up key E0h
// 48h. F11 is not in the table; the front end takes it for fullscreen before it asks PcKeyFor.
INSTANTIATE_TEST_SUITE_P(
    Keys, SdlKeysTest,
    ::testing::Values(
        // Keys the show reads.
        Case{SDL_SCANCODE_SPACE, {0x39}, {0xB9}}, Case{SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
        Case{SDL_SCANCODE_A, {0x1E}, {0x9E}}, Case{SDL_SCANCODE_DELETE, {0xE0, 0x53}, {0xE0, 0xD3}},
        // The keypad's Del has no E0h; the keypad's Enter and '/' have.
        Case{SDL_SCANCODE_KP_PERIOD, {0x53}, {0xD3}}, Case{SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
        Case{SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}, {0xE0, 0xB5}}, Case{SDL_SCANCODE_KP_MULTIPLY, {0x37}, {0xB7}},
        Case{SDL_SCANCODE_KP_0, {0x52}, {0xD2}}, Case{SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
        // Grey keys.
        Case{SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}}, Case{SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
        Case{SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}}, Case{SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
        Case{SDL_SCANCODE_INSERT, {0xE0, 0x52}, {0xE0, 0xD2}}, Case{SDL_SCANCODE_HOME, {0xE0, 0x47}, {0xE0, 0xC7}},
        Case{SDL_SCANCODE_END, {0xE0, 0x4F}, {0xE0, 0xCF}}, Case{SDL_SCANCODE_PAGEUP, {0xE0, 0x49}, {0xE0, 0xC9}},
        Case{SDL_SCANCODE_PAGEDOWN, {0xE0, 0x51}, {0xE0, 0xD1}},
        Case{SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}}, Case{SDL_SCANCODE_RALT, {0xE0, 0x38}, {0xE0, 0xB8}},
        // Their plain twins.
        Case{SDL_SCANCODE_LCTRL, {0x1D}, {0x9D}}, Case{SDL_SCANCODE_LALT, {0x38}, {0xB8}},
        Case{SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
        // The rest of the board, by rows.
        Case{SDL_SCANCODE_1, {0x02}, {0x82}}, Case{SDL_SCANCODE_0, {0x0B}, {0x8B}},
        Case{SDL_SCANCODE_EQUALS, {0x0D}, {0x8D}}, Case{SDL_SCANCODE_BACKSPACE, {0x0E}, {0x8E}},
        Case{SDL_SCANCODE_TAB, {0x0F}, {0x8F}}, Case{SDL_SCANCODE_Q, {0x10}, {0x90}},
        Case{SDL_SCANCODE_RIGHTBRACKET, {0x1B}, {0x9B}}, Case{SDL_SCANCODE_L, {0x26}, {0xA6}},
        Case{SDL_SCANCODE_GRAVE, {0x29}, {0xA9}}, Case{SDL_SCANCODE_LSHIFT, {0x2A}, {0xAA}},
        Case{SDL_SCANCODE_BACKSLASH, {0x2B}, {0xAB}}, Case{SDL_SCANCODE_Z, {0x2C}, {0xAC}},
        Case{SDL_SCANCODE_SLASH, {0x35}, {0xB5}}, Case{SDL_SCANCODE_RSHIFT, {0x36}, {0xB6}},
        Case{SDL_SCANCODE_CAPSLOCK, {0x3A}, {0xBA}}, Case{SDL_SCANCODE_F1, {0x3B}, {0xBB}},
        Case{SDL_SCANCODE_F10, {0x44}, {0xC4}}, Case{SDL_SCANCODE_F12, {0x58}, {0xD8}},
        Case{SDL_SCANCODE_NUMLOCKCLEAR, {0x45}, {0xC5}}, Case{SDL_SCANCODE_SCROLLLOCK, {0x46}, {0xC6}},
        Case{SDL_SCANCODE_KP_MINUS, {0x4A}, {0xCA}}, Case{SDL_SCANCODE_KP_PLUS, {0x4E}, {0xCE}},
        Case{SDL_SCANCODE_NONUSBACKSLASH, {0x56}, {0xD6}}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name = SDL_GetScancodeName(info.param.scancode);
      // GoogleTest allows only letters, digits and underscores in these names.
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      // The number keeps names unique once signs are replaced: "Keypad /" and "Keypad *" both
      // become "Keypad__", and the scancodes 84 and 85 tell them apart.
      return name + "_" + std::to_string(info.param.scancode);
    });

// For an empty result the front end posts nothing and does not mark the key as held, so its
// release is ignored too.
TEST(SdlKeys, KeysAPcKeyboardLacksSendNothing) {
  for (SDL_Scancode sc : {SDL_SCANCODE_LGUI, SDL_SCANCODE_APPLICATION, SDL_SCANCODE_PAUSE, SDL_SCANCODE_PRINTSCREEN,
                          SDL_SCANCODE_VOLUMEUP, SDL_SCANCODE_F13})
    EXPECT_FALSE(PcKeyFor(sc)) << SDL_GetScancodeName(sc);
}

}  // namespace
}  // namespace host
