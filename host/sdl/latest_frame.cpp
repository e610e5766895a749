/*
 * A one-slot mailbox under one mutex: Put overwrites the slot and marks it fresh, Take empties it,
 * and neither waits for the other's next call.
 */
#include "host/sdl/latest_frame.h"

#include <algorithm>
#include <utility>

namespace host {

void LatestFrame::Put(const pc::DisplayFrame& frame) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Still fresh means Take never saw it: three Puts, then one Take, give put_ 3 and dropped_ 2.
  if (fresh_) ++dropped_;
  ++put_;
  fresh_ = true;
  slot_.number = frame.number;
  slot_.graphics = frame.graphics;
  if (frame.graphics) {
    slot_.rgb.assign(frame.rgb, frame.rgb + HeldFrame::kRgbBytes);
  } else {
    std::copy(frame.text, frame.text + slot_.text.cells.size(), slot_.text.cells.begin());
    slot_.text.cursor_col = frame.cursor_col;
    slot_.text.cursor_row = frame.cursor_row;
    slot_.text.cursor_visible = frame.cursor_visible;
  }
}

bool LatestFrame::Take(HeldFrame& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!fresh_) return false;
  fresh_ = false;
  // The caller's old buffers land in slot_, where the next Put refills them.
  std::swap(slot_, out);
  return true;
}

bool LatestFrame::HasNew() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fresh_;
}

uint64_t LatestFrame::put() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return put_;
}

uint64_t LatestFrame::dropped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dropped_;
}

}  // namespace host
