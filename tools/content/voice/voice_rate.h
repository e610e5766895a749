// Sample rates of the voice driver: rate = 1,000,000 / (256 - time constant).
#pragma once

#include <cstdint>

namespace content {

constexpr uint8_t kRate8000 = 131;   // 8,000 Hz
constexpr uint8_t kRate9009 = 145;   // 9,009 Hz
constexpr uint8_t kRate9524 = 151;   // 9,524 Hz
constexpr uint8_t kRate10000 = 156;  // 10,000 Hz

constexpr double SampleRate(uint8_t time_constant) { return 1e6 / (256 - time_constant); }

}  // namespace content
