// Voices as 8-bit mono WAV files, for a person to listen to.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace content {

void WriteWav(const std::string& path, std::span<const uint8_t> samples, double rate);

}  // namespace content
