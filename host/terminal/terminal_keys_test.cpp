/*
 * Feeds byte strings to TerminalKeyParser and compares the scan codes of the resulting chords with
 * the expected ones. CodesFor uses a new parser for each case and joins every chord's press and
 * release codes, so the order of modifiers is checked as well. The last test follows Pending while
 * one sequence arrives byte by byte.
 */
#include "host/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

// Every code the keys of `bytes` send: each key's press, then its release.
std::vector<uint8_t> CodesFor(const std::string& bytes, bool flush) {
  TerminalKeyParser parser;
  std::vector<KeyChord> keys;
  for (char c : bytes) parser.Feed(uint8_t(c), keys);
  // Left out unless a case asks for it, so the other cases also show that their input completes
  // without it.
  if (flush) parser.Flush(keys);
  std::vector<uint8_t> codes;
  for (const KeyChord& k : keys) {
    auto p = k.PressCodes(), r = k.ReleaseCodes();
    // Each chord is released before the next is pressed: "10" gives 02 82, then 0B 8B.
    codes.insert(codes.end(), p.begin(), p.end());
    codes.insert(codes.end(), r.begin(), r.end());
  }
  return codes;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<uint8_t> codes;
  // For input that ends in a bare ESC, which the parser would otherwise hold back.
  bool flush = false;
};

class TerminalKeysTest : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalKeysTest, SendsTheKeysScanCodes) {
  EXPECT_EQ(CodesFor(GetParam().bytes, GetParam().flush), GetParam().codes);
}

// Codes read as press, then release: "A" is Shift down 2A, A down 1E, A up 9E, Shift up AA. In
// "ESC [1;5C" the 5 means bits 4, Ctrl. The unknown sequence is followed by 'a' to show that the
// parser is back in its ground state.
INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalKeysTest,
    ::testing::Values(
        Case{"Space", " ", {0x39, 0xB9}},
        Case{"LetterA", "a", {0x1E, 0x9E}},
        Case{"CapitalA", "A", {0x2A, 0x1E, 0x9E, 0xAA}},
        Case{"Digits", "10", {0x02, 0x82, 0x0B, 0x8B}},
        Case{"ShiftedSymbols", "!?", {0x2A, 0x02, 0x82, 0xAA, 0x2A, 0x35, 0xB5, 0xAA}},
        Case{"Punctuation", "\\`;", {0x2B, 0xAB, 0x29, 0xA9, 0x27, 0xA7}},
        Case{"EnterAsCr", "\r", {0x1C, 0x9C}},
        Case{"EnterAsLf", "\n", {0x1C, 0x9C}},
        Case{"Tab", "\t", {0x0F, 0x8F}},
        Case{"Backspace", "\x7f", {0x0E, 0x8E}},
        Case{"CtrlA", "\x01", {0x1D, 0x1E, 0x9E, 0x9D}},
        Case{"LoneEscIsEsc", "\x1b", {0x01, 0x81}, true},
        Case{"EscEsc", "\x1b\x1b", {0x01, 0x81, 0x01, 0x81}, true},
        Case{"AltX", "\x1bx", {0x38, 0x2D, 0xAD, 0xB8}},
        Case{"GreyDel", "\x1b[3~", {0xE0, 0x53, 0xE0, 0xD3}},
        Case{"GreyIns", "\x1b[2~", {0xE0, 0x52, 0xE0, 0xD2}},
        Case{"PgUpPgDn", "\x1b[5~\x1b[6~", {0xE0, 0x49, 0xE0, 0xC9, 0xE0, 0x51, 0xE0, 0xD1}},
        Case{"Arrows", "\x1b[A\x1b[B\x1b[C\x1b[D",
             {0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0x50, 0xE0, 0xD0, 0xE0, 0x4D, 0xE0, 0xCD, 0xE0, 0x4B, 0xE0, 0xCB}},
        Case{"ApplicationArrow", "\x1bOA", {0xE0, 0x48, 0xE0, 0xC8}},
        Case{"HomeEndForms", "\x1b[H\x1bOF\x1b[1~\x1b[4~",
             {0xE0, 0x47, 0xE0, 0xC7, 0xE0, 0x4F, 0xE0, 0xCF, 0xE0, 0x47, 0xE0, 0xC7, 0xE0, 0x4F, 0xE0, 0xCF}},
        Case{"CtrlRight", "\x1b[1;5C", {0x1D, 0xE0, 0x4D, 0xE0, 0xCD, 0x9D}},
        Case{"F1Xterm", "\x1bOP", {0x3B, 0xBB}},
        Case{"F1Linux", "\x1b[[A", {0x3B, 0xBB}},
        Case{"F5F10F11F12", "\x1b[15~\x1b[21~\x1b[23~\x1b[24~", {0x3F, 0xBF, 0x44, 0xC4, 0x57, 0xD7, 0x58, 0xD8}},
        Case{"KeypadEnter", "\x1bOM", {0xE0, 0x1C, 0xE0, 0x9C}},
        Case{"UnknownSequenceDropped", "\x1b[99~a", {0x1E, 0x9E}},
        Case{"NonAsciiDropped", "\xc3\xa9", {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TerminalKeys, EscWaitsForTheRestOfASequence) {
  TerminalKeyParser parser;
  std::vector<KeyChord> keys;
  parser.Feed(0x1B, keys);
  EXPECT_TRUE(parser.Pending());
  // The ESC must not be reported as a key yet, since it may begin a sequence.
  EXPECT_TRUE(keys.empty());
  parser.Feed('[', keys);
  parser.Feed('3', keys);
  EXPECT_TRUE(parser.Pending());
  parser.Feed('~', keys);
  EXPECT_FALSE(parser.Pending());
  // One chord for all four bytes: neither the ESC nor the '3' came out as a key of its own.
  ASSERT_EQ(keys.size(), 1u);
}

}  // namespace
}  // namespace host
