#include "tools/content/synth/song_renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/content/synth/note_renderer.h"
#include "tools/content/synth/sample_format.h"

namespace content {
namespace {

// Step k begins at this sample.
size_t StepStart(const Song& song, size_t samples, double k) {
  return static_cast<size_t>(std::llround(k * static_cast<double>(samples) / song.steps));
}

uint32_t NoteSeed(size_t track, size_t note) {
  uint32_t h = static_cast<uint32_t>(track) * 0x9E3779B1u ^ static_cast<uint32_t>(note) * 0x85EBCA77u;
  h ^= h >> 16;
  return h * 0xC2B2AE3Du + 1;
}

// Adds `note` at `start`; a loop wraps it round, a single pass drops what is
// past the end.
void Mix(std::vector<double>& out, const std::vector<double>& note, size_t start, Ending ending) {
  const size_t n = out.size();
  for (size_t i = 0; i < note.size(); ++i) {
    size_t at = start + i;
    if (at >= n) {
      if (ending == Ending::Once) break;
      at %= n;
    }
    out[at] += note[i];
  }
}

void ApplyEcho(std::vector<double>& x, const Echo& echo, size_t delay, Ending ending) {
  if (echo.level <= 0.0 || delay == 0) return;
  const size_t n = x.size();
  // w[i] = level * x[i - delay] + feedback * w[i - delay]
  std::vector<double> w(n, 0.0);
  if (ending == Ending::Once) {
    for (size_t i = delay; i < n; ++i) w[i] = echo.level * x[i - delay] + echo.feedback * w[i - delay];
  } else {
    // The echo of a loop is periodic too: go round the loop until what comes
    // back from earlier passes no longer changes anything.
    for (int pass = 0; pass < 1000; ++pass) {
      double change = 0.0;
      for (size_t i = 0; i < n; ++i) {
        size_t from = (i + n - delay % n) % n;
        double v = echo.level * x[from] + echo.feedback * w[from];
        change = std::max(change, std::fabs(v - w[i]));
        w[i] = v;
      }
      if (change < 1e-9) break;
    }
  }
  for (size_t i = 0; i < n; ++i) x[i] += w[i];
}

void FadeOutEnd(std::vector<double>& x, double rate) {
  size_t fade = std::min(x.size(), static_cast<size_t>(rate * 0.004) + 1);
  for (size_t i = 0; i < fade; ++i) x[x.size() - 1 - i] *= static_cast<double>(i) / fade;
}

}  // namespace

std::vector<double> RenderSong(const Song& song, double rate, size_t samples, Ending ending) {
  if (samples == 0) throw std::invalid_argument("RenderSong: no samples");
  std::vector<double> out(samples, 0.0);
  for (size_t t = 0; t < song.tracks.size(); ++t) {
    const Track& track = song.tracks[t];
    for (size_t i = 0; i < track.notes.size(); ++i) {
      const SongNote& n = track.notes[i];
      size_t start = StepStart(song, samples, n.step);
      size_t end = StepStart(song, samples, n.step + n.length);
      Note note{n.frequency, n.velocity, static_cast<double>(end - start) / rate, NoteSeed(t, i)};
      Mix(out, RenderNote(track.instrument, note, rate), start, ending);
    }
  }
  size_t delay = StepStart(song, samples, song.echo.delay_steps);
  ApplyEcho(out, song.echo, delay, ending);
  for (double& v : out) v *= song.gain;
  if (song.drive > 0.0) SoftClip(out, song.drive);
  if (ending == Ending::Once) FadeOutEnd(out, rate);
  return out;
}

}  // namespace content
