/*
 * Produces speech of an exact sample count. Speak asks Synthesize for the words, resamples them
 * and, while they are too long, asks again at a higher speed; then it fades the edges and places
 * them in silence. Synthesize forks a child that writes the rate and then 16-bit samples into a
 * pipe, while the parent reads to the end and judges the child's exit code.
 */
#include "tools/content/speech/speech.h"

#include <espeak-ng/speak_lib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "tools/content/speech/resample.h"

namespace content {
namespace {

// Tells the callback where to write. Only the child sets it, so the parent's copy stays -1.
int g_pipe = -1;

int Collect(short* wav, int count, espeak_EVENT*) {
  if (wav == nullptr || count <= 0) return 0;
  const char* p = reinterpret_cast<const char*>(wav);
  size_t left = static_cast<size_t>(count) * sizeof(short);
  // A pipe may accept only part of a block, so writing goes on until all of it is through.
  while (left > 0) {
    ssize_t n = write(g_pipe, p, left);
    if (n <= 0) return 1;  // stop the synthesis
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

enum ChildExit { kSaid = 0, kNoStart = 10, kNoVoice = 11, kNoSynth = 12 };

// In the child: says the text into the pipe, after the rate as an int.
[[noreturn]] void SayInChild(int fd, const std::string& text, const SpeechVoice& voice, int speed) {
  g_pipe = fd;
  int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) _exit(kNoStart);
  // The rate must go first, before the callback can write sound, because the parent takes the
  // leading bytes as an int.
  if (write(fd, &rate, sizeof rate) != sizeof rate) _exit(kNoSynth);
  espeak_SetSynthCallback(Collect);
  if (espeak_SetVoiceByName(voice.name.c_str()) != EE_OK) _exit(kNoVoice);
  espeak_SetParameter(espeakRATE, speed, 0);
  espeak_SetParameter(espeakPITCH, voice.pitch, 0);
  espeak_SetParameter(espeakRANGE, voice.range, 0);
  if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_AUTO, nullptr, nullptr) !=
      EE_OK) {
    _exit(kNoSynth);
  }
  espeak_Synchronize();
  // Leaves without running the exit handlers or flushing the stdio buffers inherited from the
  // parent.
  _exit(kSaid);
}

// The words at espeak-ng's own rate, which is returned in `rate`, without
// the silence around them. espeak-ng carries state from one utterance into
// the next and cannot be restarted within a process, so each utterance is
// made by a child process of its own: the same text then gives the same
// sound whatever was said before.
std::vector<double> Synthesize(const std::string& text, const SpeechVoice& voice, int speed, int& rate) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("no pipe for espeak-ng");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start a process for espeak-ng");
  if (pid == 0) {
    close(fds[0]);
    SayInChild(fds[1], text, voice, speed);
  }
  // The parent must close its copy of the write end, or read would never report the end of the
  // data.
  close(fds[1]);
  std::vector<char> bytes;
  char buffer[8192];
  // Reading comes before waitpid: a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit code; -1 matches none of the codes and counts as
  // failure.
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == kNoVoice) throw std::runtime_error("espeak-ng has no voice '" + voice.name + "'");
  if (code != kSaid || bytes.size() < sizeof(int)) throw std::runtime_error("espeak-ng cannot say '" + text + "'");
  std::memcpy(&rate, bytes.data(), sizeof(int));
  // The division drops an odd trailing byte, so only whole samples are copied.
  std::vector<short> pcm((bytes.size() - sizeof(int)) / sizeof(short));
  std::memcpy(pcm.data(), bytes.data() + sizeof(int), pcm.size() * sizeof(short));

  const short threshold = 200;
  auto loud = [&](short v) { return std::abs(v) > threshold; };
  auto first = std::find_if(pcm.begin(), pcm.end(), loud);
  // base() points one past the last loud sample. If none is loud, first is the end and last the
  // beginning, so the loop adds nothing.
  auto last = std::find_if(pcm.rbegin(), pcm.rend(), loud).base();
  std::vector<double> out;
  for (auto it = first; it < last; ++it) out.push_back(*it / 32768.0);
  return out;
}

void FadeEdges(std::vector<double>& x, size_t n) {
  // At most half the length, so the two fades never overlap. The outermost samples become exactly
  // 0.
  n = std::min(n, x.size() / 2);
  for (size_t i = 0; i < n; ++i) {
    double k = static_cast<double>(i) / n;
    x[i] *= k;
    x[x.size() - 1 - i] *= k;
  }
}

}  // namespace

std::vector<double> Speak(const std::string& text, const SpeechVoice& voice, double rate, size_t samples,
                          double lead) {
  const size_t lead_samples = static_cast<size_t>(std::lround(lead * rate));
  const size_t tail = static_cast<size_t>(rate * 0.01);  // a little room for the resampler's ring
  // This check must precede the subtraction, which is unsigned and would wrap round. At 10000 Hz
  // with a lead of 0.03 s, 8000 samples leave 8000 - 300 - 100 = 7600.
  if (samples <= lead_samples + tail) throw std::invalid_argument("Speak: no room for the words");
  const size_t room = samples - lead_samples - tail;

  int speed = voice.speed;
  std::vector<double> words;
  for (int attempt = 0;; ++attempt) {
    int espeak_rate = 0;
    std::vector<double> said = Synthesize(text, voice, speed, espeak_rate);
    words = Resample(said, espeak_rate, rate);
    if (words.size() <= room) break;
    if (speed >= espeakRATE_MAXIMUM || attempt == 12) {
      throw std::runtime_error("'" + text + "' does not fit in " + std::to_string(samples) + " samples");
    }
    double factor = static_cast<double>(words.size()) / room;
    // The 2 percent and the extra 1 overshoot slightly, as length need not follow speed exactly.
    // Words of 11400 samples in a room of 7600 raise speed 160 to 246.
    speed = std::min<int>(espeakRATE_MAXIMUM, static_cast<int>(std::ceil(speed * factor * 1.02)) + 1);
  }
  FadeEdges(words, static_cast<size_t>(rate * 0.002));
  std::vector<double> out(samples, 0.0);
  // The words fit in the room, so the tail after them stays silent.
  std::copy(words.begin(), words.end(), out.begin() + static_cast<long>(lead_samples));
  return out;
}

}  // namespace content
