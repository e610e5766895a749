/*
 * Sorts a song's statements into a shared list and one list per block, renders nine blocks and
 * joins them in play order. Conversion to 8 bits waits until all blocks are rendered, because the
 * single gain depends on the loudest peak among them.
 */
#include "tools/content/part-final/final_music.h"

#include <algorithm>
#include <cmath>

#include "tools/content/synth/sample_format.h"
#include "tools/content/synth/song_reader.h"
#include "tools/content/synth/song_renderer.h"
#include "tools/content/voice/voice_rate.h"

namespace content {

MusicBlocks MakeFinalMusic(const std::vector<Statement>& statements) {
  std::vector<Statement> shared;
  std::array<std::vector<Statement>, kMusicBlockCount> own;
  std::array<bool, kMusicBlockCount> seen{};
  int block = 0;
  for (const Statement& s : statements) {
    if (s.keyword == "block") {
      block = s.Integer(0);
      if (block < 1 || block > kMusicBlockCount) s.Fail("blocks are numbered 1 to 9");
      if (seen[block - 1]) s.Fail("block " + std::to_string(block) + " is written twice");
      seen[block - 1] = true;
      continue;
    }
    (block == 0 ? shared : own[block - 1]).push_back(s);
  }
  std::array<std::vector<double>, kMusicBlockCount> sound;
  double peak = 0;
  for (int b = 0; b < kMusicBlockCount; ++b) {
    if (!seen[b]) throw DescriptionError("the music has no block " + std::to_string(b + 1));
    // A fresh copy for each block keeps one block's own statements out of the next.
    std::vector<Statement> all = shared;
    all.insert(all.end(), own[b].begin(), own[b].end());
    sound[b] = RenderSong(ParseSong(all), SampleRate(kMusicTimeConstant), kMusicBlockSamples[b], Ending::Once);
    peak = std::max(peak, Peak(sound[b]));
  }
  MusicBlocks out;
  for (int b = 0; b < kMusicBlockCount; ++b) {
    // Silent music has peak 0 and skips the division. Otherwise one gain serves all blocks: with a
    // peak of 1.84 it is 0.5, so a block peaking at 0.92 ends at 0.46.
    if (peak > 0) {
      for (double& v : sound[b]) v *= kMusicPeak / peak;
    }
    out[b] = ToUnsigned8(sound[b]);
  }
  return out;
}

MusicBlocks ReadFinalMusic(const std::string& path) { return MakeFinalMusic(ReadDescription(path)); }

std::vector<uint8_t> PlayListPass(const MusicBlocks& blocks) {
  std::vector<uint8_t> out;
  // Block numbers start at 1, the array at 0: the first entry, 2, takes blocks[1].
  for (uint8_t b : kPlayListBlocks) out.insert(out.end(), blocks[b - 1].begin(), blocks[b - 1].end());
  return out;
}

}  // namespace content
