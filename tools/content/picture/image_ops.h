// Operations on grey images (coverage, height, opacity as 0..1 doubles).
#pragma once

#include "tools/content/picture/image.h"
#include "tools/content/picture/rgb.h"

namespace content {

Image<double> ToUnit(const Coverage& coverage);  // 0..255 -> 0..1

// A near-Gaussian blur with a sigma of about `radius` pixels (three box
// passes).
Image<double> Blur(const Image<double>& image, double radius);

// The largest value within a disc of `radius` pixels.
Image<double> Dilate(const Image<double>& image, double radius);

// Moves the image by whole pixels; what comes in from the edge is 0.
Image<double> Shift(const Image<double>& image, int dx, int dy);

// The mean of every factor x factor block (the size must divide).
Image<double> Downsample(const Image<double>& image, int factor);

// Colour `c` weighted by `weight` (e.g. coverage), averaged per block and
// divided by the block's weight: the colour an edge pixel shows of its ink.
Image<Rgb> DownsampleWeighted(const Image<Rgb>& c, const Image<double>& weight, int factor);

}  // namespace content
