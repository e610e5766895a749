// The null front end: no window and no sound device. The clock runs on
// virtual time as fast as the host goes; chosen frames go to PNG files and
// the card's output to a WAV file. A key wait with no scripted key left
// stops the machine. Output that fails is reported once, in failures().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/png_workers.h"
#include "host/sound_wav_writer.h"
#include "pc/core/frontend.h"

namespace host {

class HeadlessFrontend : public pc::Frontend {
 public:
  HeadlessFrontend(std::string png_dir, std::vector<std::pair<uint64_t, uint64_t>> frames,
                   bool all_frames, const std::string& wav_path);
  // False when the WAV file could not be created (failures() says why).
  bool ok() const { return failures_.empty(); }

  bool WantsFrames() const override { return !png_dir_.empty(); }
  void OnFrame(const pc::DisplayFrame& frame) override;
  bool WantsAudio() const override { return wav_ != nullptr; }
  void OnAudio(const int16_t* samples, size_t count) override;
  pc::Nanos Idle(pc::Nanos, pc::Nanos target) override { return target; }
  void OnKeyWaitWithNothingToCome() override;
  void OnMachineEnd() override;

  // One line for each output that failed, naming its file.
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  std::string png_dir_;
  std::vector<std::pair<uint64_t, uint64_t>> frames_;
  bool all_frames_;
  std::unique_ptr<PngWorkers> pngs_;
  std::string wav_path_;
  std::unique_ptr<WavWriter> wav_;
  std::vector<std::string> failures_;
};

}  // namespace host
