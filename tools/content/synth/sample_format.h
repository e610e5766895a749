// From rendered sound to the driver's unsigned 8-bit samples.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace content {

// The largest magnitude in x.
double Peak(std::span<const double> x);

// Scales x so that its peak is `peak` (a silent x stays silent).
void Normalize(std::vector<double>& x, double peak);

// Brings x to a peak of 1 and bends it through tanh(drive * v) / tanh(drive):
// quiet parts come up, peaks round off instead of clipping.
void SoftClip(std::vector<double>& x, double drive);

// -1..1 to 1..255 around 128 (80h, silence); values beyond are clipped.
std::vector<uint8_t> ToUnsigned8(std::span<const double> x);

}  // namespace content
