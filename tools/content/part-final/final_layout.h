// The sizes, colour ranges and byte layouts of the final part's carried data.
#pragma once

#include <array>
#include <cstdint>

namespace content {

// FinalPalette: colours 0-167 the logo, 168-189 the text pages, 190-191
// black, 192-255 the turning letters.
constexpr int kLogoFirstColour = 0;
constexpr int kLogoColours = 168;
constexpr int kTextFirstColour = 168;
constexpr int kTextColours = 22;
constexpr int kUnusedFirstColour = 190;
constexpr int kUnusedColours = 2;
constexpr int kLetterFirstColour = 192;
constexpr int kLetterColours = 64;

// A letter frame: 26x24 pixels as four plane strips of 7, 7, 6 and 6
// columns; columns 0, 24 and 25 stay 0.
constexpr int kLetterWidth = 26;
constexpr int kLetterHeight = 24;
constexpr int kLetterFrameBytes = 624;
constexpr int kLetterFrames = 14;  // one full turn
constexpr int kUpsideDownFrame = 7;
constexpr int kLetterAnimationBytes = kLetterFrames * kLetterFrameBytes;  // 8,736
constexpr int kLetterAnimationCount = 25;                                  // 'A' to 'Y'
constexpr char kFirstAnimatedLetter = 'A';
constexpr char kLastAnimatedLetter = 'Y';
constexpr std::array<int, 3> kLetterBlankColumns = {0, 24, 25};

// A text glyph: 14x12 pixels as four plane strips of 4, 4, 3 and 3 columns.
constexpr int kGlyphWidth = 14;
constexpr int kGlyphHeight = 12;
constexpr int kGlyphBytes = 168;
constexpr int kGlyphCount = 41;
constexpr int kBlankGlyph = 40;
constexpr int kFirstDigitGlyph = 26;
// Glyphs 0-25 are 'A'-'Z', 26-35 the digits, 36-39 these, 40 blank.
constexpr std::array<char, 4> kPunctuationGlyphs = {'.', ',', '!', '-'};

// A text page: a line flag (1: three lines) and 23 glyph numbers a line.
constexpr int kPageBytes = 70;
constexpr int kPageLineGlyphs = 23;
constexpr uint8_t kThreeLineFlag = 1;
constexpr uint8_t kTwoLineFlag = 0;
constexpr int kPageCount = 52;
constexpr int kThreeLinePages = 32;
constexpr int kTwoLinePages = 20;

// ScrollText: index 0 a blank (taken after a restart), then the text, then
// the end mark; 7,261 characters come before the end mark.
constexpr int kScrollTextCharacters = 7261;
constexpr char kScrollEndMark = '@';  // 40h
constexpr char kScrollPause = '!';
constexpr char kScrollFaster = '<';
constexpr char kScrollSlower = '>';
constexpr char kScrollPhaseUp = '*';
constexpr char kScrollPhaseDown = '+';
constexpr char kScrollLogoFast = '#';
constexpr char kScrollLogoSlow = '$';
constexpr char kScrollBlankBox = '.';
// What the text may do to the scroller's state over a pass.
constexpr int kScrollStartTurnPeriod = 5;
constexpr int kScrollFastestTurnPeriod = 3;
constexpr int kScrollSlowestTurnPeriod = 5;
constexpr int kScrollPhaseStepLimit = 1872;  // three frames of the turn

// The music: nine played-once voice blocks at time constant 156.
constexpr uint8_t kMusicTimeConstant = 156;  // 10,000 Hz
constexpr int kMusicBlockCount = 9;
constexpr std::array<uint32_t, kMusicBlockCount> kMusicBlockSamples = {
    36119, 27028, 35386, 35985, 6771, 13631, 7653, 36228, 7068};
// The play list, entries 1-49, by block number (1-9); the closing sound
// (block 9) also starts the ending.
constexpr int kPlayListEntries = 49;
constexpr std::array<uint8_t, kPlayListEntries> kPlayListBlocks = {
    2, 5, 2, 2, 1, 1, 5, 2, 5, 1, 1, 1, 5, 1, 1, 2, 2, 2, 7, 2, 5, 2, 9, 3, 8,
    3, 8, 6, 1, 7, 4, 1, 4, 1, 4, 4, 7, 1, 1, 4, 4, 1, 1, 9, 3, 8, 3, 8, 6};
constexpr int kClosingBlock = 9;

}  // namespace content
