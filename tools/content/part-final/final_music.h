// The final part's music: nine played-once blocks of one piece, written in
// one song file. Statements before the first "block N" line (instruments,
// echo, drive) are shared; each block adds its own steps and tracks and is
// rendered to its exact number of samples. All blocks are brought to one
// common peak, so that they keep their loudness against each other.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/part-final/final_layout.h"
#include "tools/content/text/description.h"

namespace content {

using MusicBlocks = std::array<std::vector<uint8_t>, kMusicBlockCount>;  // samples

constexpr double kMusicPeak = 0.92;

MusicBlocks MakeFinalMusic(const std::vector<Statement>& statements);
MusicBlocks ReadFinalMusic(const std::string& path);

// One pass of the play list, block after block, as the part plays it.
std::vector<uint8_t> PlayListPass(const MusicBlocks& blocks);

}  // namespace content
