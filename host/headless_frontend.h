// The null front end: no window and no sound device. The clock runs on
// virtual time as fast as the host goes; chosen frames go to PNG files and
// the card's output to a WAV file.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pc/core/frontend.h"
#include "pc/sound/wav_writer.h"

namespace host {

class HeadlessFrontend : public pc::Frontend {
 public:
  HeadlessFrontend(std::string png_dir, std::set<uint64_t> frames, bool all_frames,
                   const std::string& wav_path);
  bool ok() const { return ok_; }

  bool WantsFrames() const override { return !png_dir_.empty(); }
  void OnFrame(const pc::DisplayFrame& frame) override;
  bool WantsAudio() const override { return wav_ != nullptr; }
  void OnAudio(const int16_t* samples, size_t count) override;
  pc::Nanos Idle(pc::Nanos, pc::Nanos target) override { return target; }
  void OnMachineEnd() override;

 private:
  std::string png_dir_;
  std::set<uint64_t> frames_;
  bool all_frames_;
  std::vector<uint8_t> last_rgb_ = std::vector<uint8_t>(320 * 200 * 3);  // the frame last encoded
  std::string last_png_;                                                 // and its file
  std::unique_ptr<pc::WavWriter> wav_;
  bool ok_ = true;
};

}  // namespace host
