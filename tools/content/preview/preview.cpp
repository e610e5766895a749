/*
 * Builds file names from the directory and hands pictures and voices to the PNG and WAV writers,
 * doing nothing when no directory is set.
 */
#include "tools/content/preview/preview.h"

#include <algorithm>
#include <vector>

#include "tools/content/preview/png_writer.h"
#include "tools/content/preview/wav_writer.h"

namespace content {

void Preview::Picture(const std::string& name, int width, int height, std::span<const uint8_t> pixels,
                      const DacPalette& palette) const {
  if (!enabled()) return;
  WritePng(dir_ + "/" + name + ".png", width, height, pixels, palette, 2);
}

void Preview::Voice(const std::string& name, std::span<const uint8_t> samples, double rate,
                    bool looped) const {
  if (!enabled()) return;
  if (!looped) {
    WriteWav(dir_ + "/" + name + ".wav", samples, rate);
    return;
  }
  // About six seconds of the loop.
  size_t times = std::max<size_t>(2, static_cast<size_t>(6.0 * rate / samples.size()));
  // At least two passes are written, so the seam is heard even in a long loop; 22050 samples at
  // rate 11025 repeat 3 times.
  std::vector<uint8_t> repeated;
  for (size_t i = 0; i < times; ++i) repeated.insert(repeated.end(), samples.begin(), samples.end());
  WriteWav(dir_ + "/" + name + ".wav", repeated, rate);
}

}  // namespace content
