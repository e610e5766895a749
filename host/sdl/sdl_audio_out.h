// The sound device: the card's output at 48,000 Hz, 16-bit mono, through
// SDL's default device with a small block (256 samples, 5.3 ms), fed from
// an AudioFeed. Without a sound device the show is silent and one line on
// stderr says so.
#pragma once

#include <SDL.h>

#include <string>

#include "host/sdl/audio_feed.h"

namespace host {

class SdlAudioOut {
 public:
  static constexpr int kBlock = 256;

  SdlAudioOut();
  ~SdlAudioOut();
  SdlAudioOut(const SdlAudioOut&) = delete;
  SdlAudioOut& operator=(const SdlAudioOut&) = delete;

  bool open() const { return device_ != 0; }
  // The clock of the device's block times (AudioFeed::Block::time).
  static pc::Nanos Now();
  // Machine thread.
  void Push(const int16_t* samples, size_t count) { feed_.Push(samples, count); }
  // Stops the device (the show has ended).
  void Close();

  AudioFeed::Stats stats() const { return feed_.stats(); }
  AudioFeed::Block last_block() const { return feed_.last_block(); }
  // The device's block in samples and SDL's driver for it (0 and "" if none).
  int block() const { return block_; }
  const std::string& driver() const { return driver_; }

 private:
  static void Callback(void* self, Uint8* stream, int len);

  AudioFeed feed_;
  SDL_AudioDeviceID device_ = 0;
  int block_ = 0;
  std::string driver_;
};

}  // namespace host
