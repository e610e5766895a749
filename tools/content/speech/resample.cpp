/*
 * Converts a whole mono signal in one libsamplerate call, going through float because that is the
 * library's sample type.
 */
#include "tools/content/speech/resample.h"

#include <samplerate.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace content {

std::vector<double> Resample(std::span<const double> input, double from_rate, double to_rate) {
  if (input.empty()) return {};
  const double ratio = to_rate / from_rate;
  std::vector<float> in(input.begin(), input.end());
  // The 16 spare frames leave room for rounding: 100 samples from 22050 to 8000 Hz get 37 + 16.
  std::vector<float> out(static_cast<size_t>(std::ceil(input.size() * ratio)) + 16);
  SRC_DATA data{};
  data.data_in = in.data();
  data.input_frames = static_cast<long>(in.size());
  data.data_out = out.data();
  data.output_frames = static_cast<long>(out.size());
  data.src_ratio = ratio;
  int error = src_simple(&data, SRC_SINC_BEST_QUALITY, 1);
  if (error != 0) throw std::runtime_error(std::string("libsamplerate: ") + src_strerror(error));
  // The converter reports how many frames it made; the unused rest is cut off.
  return std::vector<double>(out.begin(), out.begin() + data.output_frames_gen);
}

}  // namespace content
