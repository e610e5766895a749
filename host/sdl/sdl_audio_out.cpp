/*
 * Opens a mono 16-bit output at 48 kHz, from which SDL pulls sound: it runs Callback, which has
 * feed_ fill each buffer, stamped with the steady clock's time.
 */
#include "host/sdl/sdl_audio_out.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace host {
namespace {

// Runs `f` with stderr sent to /dev/null: the sound libraries below SDL
// print pages of complaints when a machine has no sound device, and one
// line of ours says it better.
template <typename F>
auto Quietly(F f) {
  // Text buffered earlier must go out before the descriptor changes.
  std::fflush(stderr);
  int saved = dup(STDERR_FILENO);
  int null = open("/dev/null", O_WRONLY);
  // Redirected only with a saved copy in hand, or stderr could not be restored.
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  auto result = f();
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (null >= 0) close(null);
  return result;
}

}  // namespace

SdlAudioOut::SdlAudioOut() {
  std::string error;
  bool ok = Quietly([&] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBlock;
    want.callback = &SdlAudioOut::Callback;
    want.userdata = this;
    // With no changes allowed (the last 0), SDL converts for the hardware, so Callback can rely on
    // the requested format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      // Copied before SDL_QuitSubSystem can alter SDL's error text.
      error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    block_ = have.samples;
    driver_ = SDL_GetCurrentAudioDriver();
    return true;
  });
  if (!ok) {
    std::fprintf(stderr, "kalvorendium: no sound device (%s); the show runs silent\n", error.c_str());
    return;
  }
  // SDL opens devices paused, so block_ and driver_ are set before the first Callback.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOut::~SdlAudioOut() { Close(); }

void SdlAudioOut::Close() {
  // Makes a second Close, such as the destructor's, harmless.
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

pc::Nanos SdlAudioOut::Now() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return pc::Nanos(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void SdlAudioOut::Callback(void* self, Uint8* stream, int len) {
  auto* out = static_cast<SdlAudioOut*>(self);
  // len counts bytes: 2048 bytes are 1024 samples.
  out->feed_.Fill(reinterpret_cast<int16_t*>(stream), size_t(len) / sizeof(int16_t), Now());
}

}  // namespace host
