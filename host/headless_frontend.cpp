#include "host/headless_frontend.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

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
  const std::string path = png_dir_ + name;
  // A frame identical to the one written last is the same file: copied,
  // not encoded again.
  std::error_code error;
  const bool same = !last_png_.empty() && std::equal(frame.rgb, frame.rgb + last_rgb_.size(), last_rgb_.begin());
  if (same && std::filesystem::copy_file(last_png_, path, std::filesystem::copy_options::overwrite_existing, error))
    return;
  if (!WritePng(path, frame.rgb, 320, 200)) {
    std::fprintf(stderr, "kalvorendium: cannot write %s\n", path.c_str());
    png_dir_.clear();
    return;
  }
  last_rgb_.assign(frame.rgb, frame.rgb + last_rgb_.size());
  last_png_ = path;
}

void HeadlessFrontend::OnAudio(const int16_t* samples, size_t count) {
  if (wav_) wav_->Write(samples, count);
}

void HeadlessFrontend::OnMachineEnd() {
  if (wav_ && !wav_->Close()) std::fprintf(stderr, "kalvorendium: writing the WAV file failed\n");
  wav_.reset();
}

}  // namespace host
