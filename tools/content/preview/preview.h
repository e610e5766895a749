// Where a generator shows its content to a person: with a directory, every
// picture goes there as <name>.png and every voice as <name>.wav (a looped
// voice a few times over, so that its seam can be heard); without one,
// nothing is written.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tools/content/picture/dac_palette.h"

namespace content {

class Preview {
 public:
  explicit Preview(std::string dir) : dir_(std::move(dir)) {}
  bool enabled() const { return !dir_.empty(); }

  void Picture(const std::string& name, int width, int height, std::span<const uint8_t> pixels,
               const DacPalette& palette) const;
  void Voice(const std::string& name, std::span<const uint8_t> samples, double rate, bool looped) const;

 private:
  std::string dir_;
};

}  // namespace content
