/*
 * Renders seven songs, fits each to its fixed sample count, and turns each into unsigned 8-bit
 * samples and a voice block made from those samples. Scaling waits until all seven are rendered,
 * because the one factor they share comes from the loudest peak among them. The instruments are
 * read once and put ahead of each song's own statements.
 */
#include "tools/content/part-letters/music_blocks.h"

#include <algorithm>
#include <cstdlib>

#include "tools/content/synth/sample_format.h"
#include "tools/content/synth/song_reader.h"
#include "tools/content/synth/song_renderer.h"
#include "tools/content/text/description.h"
#include "tools/content/voice/voc_writer.h"
#include "tools/content/voice/voice_rate.h"

namespace content {
namespace {

constexpr double kPeak = 0.9;
constexpr size_t kCutFade = 96;  // samples of fade where a block's last step is cut short

// A block's song fills whole steps; its length is fitted to the block's
// exact sample count by cutting the last step short (with a fade) or by
// adding silence.
std::vector<double> RenderBlock(const std::vector<Statement>& instruments, const std::string& path,
                                uint32_t samples) {
  std::vector<Statement> statements = instruments;
  std::vector<Statement> own = ReadDescription(path);
  statements.insert(statements.end(), own.begin(), own.end());
  Song song = ParseSong(statements);
  uint32_t rendered = uint32_t(song.steps) * kMusicStepSamples;
  // Whole steps may miss the wanted length by less than one step either way. For 9,729 samples, 9
  // steps give 10,197 and lose 468, 8 steps give 9,064 and gain 665 of silence, and 10 steps
  // throw. The signed casts keep the difference from wrapping.
  if (std::abs(int64_t(rendered) - int64_t(samples)) >= int64_t(kMusicStepSamples)) {
    throw DescriptionError(path + ": " + std::to_string(song.steps) + " steps do not fit " +
                           std::to_string(samples) + " samples");
  }
  std::vector<double> sound = RenderSong(song, SampleRate(kRate8000), rendered, Ending::Once);
  if (sound.size() > samples) {
    sound.resize(samples);
    size_t fade = std::min(kCutFade, sound.size());
    // Counts back from the end: the last sample is multiplied by 0, the one 95 before it by 95/96.
    for (size_t i = 0; i < fade; ++i) sound[sound.size() - 1 - i] *= double(i) / fade;
  }
  sound.resize(samples, 0.0);
  return sound;
}

}  // namespace

MusicBlocks MakeMusicBlocks(const std::string& data_dir) {
  std::vector<Statement> instruments = ReadDescription(data_dir + "/instruments.song");
  std::array<std::vector<double>, kMusicBlocks> sound;
  double peak = 0;
  for (int b = 0; b < kMusicBlocks; ++b) {
    sound[size_t(b)] = RenderBlock(instruments, data_dir + "/music_block" + std::to_string(b + 1) + ".song",
                                   kMusicBlockSamples[size_t(b)]);
    peak = std::max(peak, Peak(sound[size_t(b)]));
  }
  MusicBlocks blocks;
  for (int b = 0; b < kMusicBlocks; ++b) {
    std::vector<double>& s = sound[size_t(b)];
    // If all blocks are silent there is no peak to divide by.
    if (peak > 0) {
      for (double& v : s) v *= kPeak / peak;
    }
    blocks.samples[size_t(b)] = ToUnsigned8(s);
    blocks.voices[size_t(b)] = OnceVoice(kRate8000, blocks.samples[size_t(b)]);
  }
  return blocks;
}

}  // namespace content
