#include "host/headless_frontend.h"

#include <cstdio>

#include "host/png_writer.h"

namespace host {

HeadlessFrontend::HeadlessFrontend(std::string png_dir, std::set<uint64_t> frames,
                                   bool all_frames, const std::string& wav_path)
    : png_dir_(std::move(png_dir)), frames_(std::move(frames)), all_frames_(all_frames) {
  if (!wav_path.empty()) {
    wav_ = std::make_unique<pc::WavWriter>();
    if (!wav_->Open(wav_path)) {
      std::fprintf(stderr, "kalvorendium: cannot write %s\n", wav_path.c_str());
      ok_ = false;
    }
  }
}

void HeadlessFrontend::OnFrame(const pc::DisplayFrame& frame) {
  if (!frame.graphics || png_dir_.empty()) return;
  if (!all_frames_ && !frames_.count(frame.number)) return;
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06llu.png", (unsigned long long)frame.number);
  if (!WritePng(png_dir_ + name, frame.rgb, 320, 200)) {
    std::fprintf(stderr, "kalvorendium: cannot write %s%s\n", png_dir_.c_str(), name);
    png_dir_.clear();
  }
}

void HeadlessFrontend::OnAudio(const int16_t* samples, size_t count) {
  if (wav_) wav_->Write(samples, count);
}

void HeadlessFrontend::OnMachineEnd() {
  if (wav_ && !wav_->Close()) std::fprintf(stderr, "kalvorendium: writing the WAV file failed\n");
  wav_.reset();
}

}  // namespace host
