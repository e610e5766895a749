// The newest frame of the machine, handed from the machine's thread to the
// thread that shows it. A frame not taken before the next one comes is
// dropped: what is shown is always the latest completed frame.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "host/terminal/text_screen.h"
#include "pc/core/frontend.h"

namespace host {

struct HeldFrame {
  static constexpr size_t kRgbBytes = 320 * 200 * 3;

  uint64_t number = 0;
  bool graphics = false;
  std::vector<uint8_t> rgb;  // graphics: 320x200, 3 bytes a pixel
  TextScreen text;           // text mode
};

class LatestFrame {
 public:
  // Machine thread: copies the frame in.
  void Put(const pc::DisplayFrame& frame);
  // Showing thread: the newest frame into `out` (its buffers are reused),
  // if one came since the last Take.
  bool Take(HeldFrame& out);
  bool HasNew() const;

  uint64_t put() const;
  uint64_t dropped() const;

 private:
  mutable std::mutex mutex_;
  HeldFrame slot_;
  bool fresh_ = false;
  uint64_t put_ = 0, dropped_ = 0;
};

}  // namespace host
