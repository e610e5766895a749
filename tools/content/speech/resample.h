// Sample-rate conversion (libsamplerate's best sinc converter).
#pragma once

#include <span>
#include <vector>

namespace content {

std::vector<double> Resample(std::span<const double> input, double from_rate, double to_rate);

}  // namespace content
