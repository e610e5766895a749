// Writes a 320x200 RGB frame as a PNG file.
#pragma once

#include <cstdint>
#include <string>

namespace host {

bool WritePng(const std::string& path, const uint8_t* rgb, int width, int height);

}  // namespace host
