// The first effect part's music: seven played-once voice blocks at time
// constant 131 (8,000 Hz) with exact sample counts, composed on one grid of
// sixteenths so that they play as one piece in the play list's order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace content {

constexpr int kMusicBlocks = 7;
constexpr std::array<uint32_t, kMusicBlocks> kMusicBlockSamples = {9729, 7401, 7832, 3133, 14820, 6593, 36257};
// A sixteenth: the chorus block is exactly two bars of 16.
constexpr uint32_t kMusicStepSamples = 1133;

struct MusicBlocks {
  std::array<std::vector<uint8_t>, kMusicBlocks> samples;  // unsigned 8-bit
  std::array<std::vector<uint8_t>, kMusicBlocks> voices;   // VocSoundData + VocTerminator
};

// Renders music_block1.song to music_block7.song, each after the shared
// instruments.song, at one level for all seven.
MusicBlocks MakeMusicBlocks(const std::string& data_dir);

}  // namespace content
