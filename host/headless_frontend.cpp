/*
 * Sends chosen graphics frames to PNG workers and sound to a WAV writer, gathering errors in
 * failures_. The constructor sets up the outputs, OnFrame and OnAudio feed them, and OnMachineEnd
 * closes them and adds the late errors. The list is therefore complete only after OnMachineEnd.
 */
#include "host/headless_frontend.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "host/png_workers.h"
#include "host/runner_options.h"
#include "pc/core/exit_events.h"

namespace host {

HeadlessFrontend::HeadlessFrontend(std::string png_dir,
                                   std::vector<std::pair<uint64_t, uint64_t>> frames,
                                   bool all_frames, const std::string& wav_path)
    : png_dir_(std::move(png_dir)),
      frames_(std::move(frames)),
      all_frames_(all_frames),
      wav_path_(wav_path) {
  // One thread fewer than the host offers, within 1 to 7: 4 gives 3, and an unknown count of 0
  // gives 1.
  if (!png_dir_.empty())
    pngs_ = std::make_unique<PngWorkers>(std::clamp(std::thread::hardware_concurrency(), 2u, 8u) - 1);
  if (!wav_path.empty()) {
    wav_ = std::make_unique<WavWriter>();
    if (!wav_->Open(wav_path)) {
      failures_.push_back("cannot write " + wav_path + ": " + wav_->error());
      // Without a writer WantsAudio turns false and OnMachineEnd does not report the file again.
      wav_.reset();
    }
  }
}

void HeadlessFrontend::OnFrame(const pc::DisplayFrame& frame) {
  // A non-empty png_dir_ implies a live pngs_ until OnMachineEnd, so no frame may follow that
  // call.
  if (!frame.graphics || png_dir_.empty()) return;
  if (!all_frames_ && !InFrameRanges(frames_, frame.number)) return;
  char name[40];
  std::snprintf(name, sizeof name, "/frame-%06llu.png", (unsigned long long)frame.number);
  pngs_->Add(png_dir_ + name, frame.rgb);
  // This also makes WantsFrames false; the message itself is added in OnMachineEnd.
  if (pngs_->failed()) png_dir_.clear();  // one line, not one a frame
}

void HeadlessFrontend::OnAudio(const int16_t* samples, size_t count) {
  if (wav_) wav_->Write(samples, count);
}

void HeadlessFrontend::OnKeyWaitWithNothingToCome() {
  throw pc::MachineStop{124, "the program waits for a key and the key script has no more keys"};
}

void HeadlessFrontend::OnMachineEnd() {
  if (pngs_) {
    pngs_->Finish();
    if (pngs_->failed()) failures_.push_back(pngs_->failure());
    pngs_.reset();
  }
  if (wav_ && !wav_->Close())
    failures_.push_back("cannot write " + wav_path_ + ": " + wav_->error() + " (the file holds " +
                        std::to_string(wav_->samples()) + " samples)");
  wav_.reset();
}

}  // namespace host
