// Speech made with espeak-ng, brought to a voice's rate and fitted into an
// exact number of samples: spoken faster when it would not fit, then placed
// after a short lead-in and padded with silence.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace content {

struct SpeechVoice {
  std::string name = "en";  // an espeak-ng voice, variants as "en+m3"
  int speed = 160;          // words per minute; raised as needed to fit
  int pitch = 50;           // 0..100
  int range = 50;           // pitch range 0..100
};

// -1..1 samples at `rate`, exactly `samples` of them; `lead` seconds of
// silence before the first sound.
std::vector<double> Speak(const std::string& text, const SpeechVoice& voice, double rate, size_t samples,
                          double lead = 0.03);

}  // namespace content
