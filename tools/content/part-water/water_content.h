// The water part's carried data: the scene (picture, palette and sprites in
// one block), the text window's font, glyph table and text, the colour-bar
// frames and the eleven voice blocks of its music.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/picture/dac_palette.h"
#include "tools/content/preview/preview.h"

namespace content {

// The scene block.
constexpr int kSceneWidth = 320;
constexpr int kSceneHeight = 200;
constexpr uint32_t kScenePaletteOffset = 64000;
constexpr uint32_t kBallSpriteOffset = 64768;
constexpr uint32_t kMirrorSpriteOffset = 65091;
constexpr uint32_t kSceneBlockSize = 65499;
constexpr int kBallRows = 17, kBallColumns = 19;
constexpr int kMirrorRows = 17, kMirrorRowBytes = 24;
constexpr int kHorizonRow = 95;
constexpr int kMirrorLastRow = 126;  // rows 96..126 hold the logo's mirror image
constexpr int kWaterLastRow = 142;
constexpr int kBarBackground = 160;  // logo row y has background colour 160 + y
constexpr int kWaterColour = 64;     // water row y has colour 64 + (y - 95)

// The text window.
constexpr int kStripRows = 47, kStripWidth = 4, kStripBytes = 188;
constexpr int kFontStrips = 324;
constexpr int kGlyphStartEntries = 32;
constexpr uint32_t kWindowTextBytes = 5668;  // followed by WindowTextEnd
constexpr int kWindowResetCodes = 157;
constexpr int kWindowPauseCodes = 3;
constexpr int kLineMaxStrips = 400;
constexpr int kLineEndBlanks = 16;
// Calls of the scroller until the text first starts again, and for every
// later pass (which draws the first byte's 5-strip blank in place of the
// 1-strip start blank).
constexpr uint32_t kFirstPassCalls = 43805;
constexpr uint32_t kLaterPassCalls = 43809;
constexpr uint8_t kBlankCode = 0x5B, kSmallBlankCode = 0x5C, kStartGlyphCode = 0x5E;
constexpr uint8_t kResetCode = 0xB1, kPauseCode = 0xB2, kTextEndCode = 0x40;

// The colour bars.
constexpr int kBarFrames = 154, kBarFrameBytes = 399, kBarLogoBytes = 270;

// The music.
struct WaterVoiceSpec {
  const char* name;  // the block's name, and its song file's stem
  uint32_t samples;
  uint8_t time_constant;
};
constexpr int kWaterVoices = 11;
extern const std::array<WaterVoiceSpec, kWaterVoices> kWaterVoiceSpecs;

struct WaterContent {
  std::vector<uint8_t> scene_block;  // 65,499 bytes
  std::vector<uint8_t> window_font;  // 324 strips of 188 bytes
  std::vector<uint8_t> glyph_start_table;  // 32 little-endian words
  std::vector<uint8_t> window_text;  // 5,668 bytes and WindowTextEnd
  std::vector<uint8_t> colour_bar_frames;  // 154 frames of 399 bytes
  std::array<std::vector<uint8_t>, kWaterVoices> voice_samples;
  std::array<std::vector<uint8_t>, kWaterVoices> voice_blocks;  // VocSoundData + VocTerminator
};

// Reads the descriptions in `data_dir` (scene_palette.txt, scene.txt,
// window_text.txt, one .song a voice block) and makes the data.
WaterContent MakeWaterContent(const std::string& data_dir, const std::string& font_dir);

// Throws when a fact the part relies on does not hold.
void CheckWaterContent(const WaterContent& content);

void PreviewWaterContent(const WaterContent& content, const Preview& preview);

// The widths in strips of the glyphs of `font` (consecutive strips ending
// in the end mark), from its first strip on.
std::vector<int> GlyphWidths(const std::vector<uint8_t>& font);

}  // namespace content
