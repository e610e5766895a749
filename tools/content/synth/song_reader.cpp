/*
 * Turns parsed statements into a Song in two stages. The first walks the statements in order, so
 * an instrument must come before the tracks that name it, and notes go to the latest track. The
 * second runs once all statements are read, because only then are the song's step count and each
 * track's written length final; it repeats the notes to fill the grid. Mistakes surface as
 * DescriptionError, most often through the statement's Fail, which adds file and line.
 */
#include "tools/content/synth/song_reader.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace content {
namespace {

Wave ParseWave(const Statement& s, const std::string& name) {
  static const std::map<std::string, Wave> kWaves = {
      {"sine", Wave::Sine},     {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
      {"square", Wave::Square}, {"pulse", Wave::Pulse},       {"noise", Wave::Noise}};
  auto it = kWaves.find(name);
  // Fail throws, so the end iterator is not dereferenced below.
  if (it == kWaves.end()) s.Fail("unknown wave '" + name + "'");
  return it->second;
}

FilterType ParseFilter(const Statement& s, const std::string& name) {
  static const std::map<std::string, FilterType> kFilters = {{"none", FilterType::None},
                                                             {"lowpass", FilterType::LowPass},
                                                             {"highpass", FilterType::HighPass},
                                                             {"bandpass", FilterType::BandPass}};
  auto it = kFilters.find(name);
  if (it == kFilters.end()) s.Fail("unknown filter '" + name + "'");
  return it->second;
}

// Keys are checked against the list before any is read, so a misspelt setting is an error and does
// not silently leave a default in place. A new setting has to be added both to kKeys and to the
// reads below.
Instrument ParseInstrument(const Statement& s) {
  static const char* const kKeys[] = {
      "wave",   "width",         "detune", "sub",    "noise",   "pitch",        "sweep",
      "sweep_time", "vibrato",   "vibrato_rate", "vibrato_delay", "attack", "decay", "sustain",
      "release", "filter",       "cutoff", "resonance", "filter_sweep", "filter_decay", "drive",
      "volume"};
  for (const auto& [key, value] : s.keys) {
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
      s.Fail("unknown instrument key '" + key + "'");
    }
  }
  Instrument in;
  in.wave = ParseWave(s, s.Text("wave", "saw"));
  in.pulse_width = s.Number("width", 0.5);
  in.detune_cents = s.Number("detune", 0.0);
  in.sub = s.Number("sub", 0.0);
  in.noise = s.Number("noise", 0.0);
  if (s.Has("pitch")) {
    const std::string p = s.Text("pitch");
    try {
      // A leading digit means hertz, anything else a note name: "220" and "A3" give the same
      // pitch. An empty value goes to NoteFrequency, which rejects it.
      in.pitch = std::isdigit(static_cast<unsigned char>(p[0])) ? ParseNumber(p, "pitch") : NoteFrequency(p);
    } catch (const DescriptionError& e) {
      s.Fail(e.what());
    }
  }
  in.sweep_semitones = s.Number("sweep", 0.0);
  in.sweep_time = s.Number("sweep_time", 0.0);
  in.vibrato_semitones = s.Number("vibrato", 0.0);
  in.vibrato_rate = s.Number("vibrato_rate", 5.0);
  in.vibrato_delay = s.Number("vibrato_delay", 0.0);
  // attack=0 becomes 0.0001 s, so the attack time is never zero.
  in.amp.attack = std::max(s.Number("attack", 0.005), 1e-4);
  in.amp.decay = s.Number("decay", 0.1);
  in.amp.sustain = s.Number("sustain", 1.0);
  in.amp.release = s.Number("release", 0.05);
  in.filter = ParseFilter(s, s.Text("filter", "none"));
  in.cutoff = s.Number("cutoff", 2000.0);
  in.resonance = s.Number("resonance", 0.0);
  in.filter_sweep = s.Number("filter_sweep", 0.0);
  in.filter_decay = s.Number("filter_decay", 0.1);
  in.drive = s.Number("drive", 0.0);
  in.volume = s.Number("volume", 1.0);
  return in;
}

// Notes of one track, as written, before repetition.
struct TrackText {
  Track track;
  double transpose = 0.0;
  // Steps written so far, which is also the step where the next note word starts.
  int length = 0;
  // Indices stay valid while the notes vector grows; pointers into it would not.
  std::vector<size_t> sounding;  // notes started by the last note word
};

// Handles one word of a notes line. Every word except "|" moves the track on by one step. The
// notes begun by the latest note word stay in `sounding` so that a following "-" can lengthen
// them; a rest empties it, so a hold right after a rest is an error.
void AddNoteWord(const Statement& s, const std::string& word, TrackText& t) {
  if (word == "|") return;
  if (word == "-") {
    if (t.sounding.empty()) s.Fail("'-' with no note to hold");
    // All notes of a chord are held together: "C4+E4 -" gives two notes of length 2.
    for (size_t i : t.sounding) t.track.notes[i].length++;
    t.length++;
    return;
  }
  t.sounding.clear();
  if (word == ".") {
    t.length++;
    return;
  }
  size_t start = 0;
  // Allowing start == size lets "C4+" reach its empty last part, which NoteFrequency then rejects.
  while (start <= word.size()) {
    size_t plus = word.find('+', start);
    std::string part = word.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    double velocity = 1.0;
    size_t colon = part.find(':');
    if (colon != std::string::npos) {
      velocity = ParseNumber(part.substr(colon + 1), "velocity");
      part = part.substr(0, colon);
    }
    double frequency = 0.0;
    if (part == "x") {
      frequency = t.track.instrument.pitch;
      // A noise instrument needs no pitch, because RenderNote does not run its oscillators for
      // that wave.
      if (frequency <= 0.0 && t.track.instrument.wave != Wave::Noise) {
        s.Fail("'x' needs the instrument's pitch=");
      }
    } else {
      try {
        frequency = NoteFrequency(part);
      } catch (const DescriptionError& e) {
        s.Fail(e.what());
      }
    }
    frequency *= std::pow(2.0, t.transpose / 12.0);
    t.sounding.push_back(t.track.notes.size());
    // The notes of a chord share one step, as t.length moves on only after the loop.
    t.track.notes.push_back(SongNote{t.length, 1, frequency, velocity});
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  t.length++;
}

}  // namespace

double NoteFrequency(const std::string& name) {
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // The length test comes first because name[1] is read below.
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
    throw DescriptionError("not a note: '" + name + "'");
  }
  int semitone = kSemitone[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#') {
    ++semitone;
    ++at;
  } else if (name[at] == 'b') {
    --semitone;
    ++at;
  }
  // The octave may be negative, and an accidental may cross into the next one: B#3 is 12 * 4 + 12
  // = 60, the same as C4. A missing octave, as in "C#", fails in ParseNumber.
  int octave = static_cast<int>(ParseNumber(name.substr(at), "octave of " + name));
  int midi = 12 * (octave + 1) + semitone;
  // Number 69 is A4; A3 is 57, twelve lower, which halves 440 to 220.
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Song ParseSong(const std::vector<Statement>& statements) {
  Song song;
  std::map<std::string, Instrument> instruments;
  std::vector<TrackText> tracks;
  for (const Statement& s : statements) {
    if (s.keyword == "steps") {
      song.steps = s.Integer(0);
      if (song.steps <= 0) s.Fail("steps must be positive");
    } else if (s.keyword == "gain") {
      song.gain = s.Number(0);
    } else if (s.keyword == "drive") {
      song.drive = s.Number(0);
      if (song.drive < 0.0) s.Fail("drive is 0 or more");
    } else if (s.keyword == "echo") {
      song.echo = Echo{s.Number("steps"), s.Number("level"), s.Number("feedback", 0.0)};
      // Below 1 each repeat is weaker than the last, so the echo dies away and the loop in
      // ApplyEcho can settle.
      if (song.echo.feedback < 0.0 || song.echo.feedback >= 1.0) s.Fail("echo feedback must be in [0, 1)");
    } else if (s.keyword == "instrument") {
      instruments[s.Word(0)] = ParseInstrument(s);
    } else if (s.keyword == "track") {
      auto it = instruments.find(s.Text("instrument"));
      if (it == instruments.end()) s.Fail("no instrument '" + s.Text("instrument") + "' defined before");
      TrackText t;
      t.track.name = s.Word(0);
      // The track takes its own copy, so its volume does not affect other tracks, and redefining
      // the instrument later changes only tracks that follow.
      t.track.instrument = it->second;
      t.track.instrument.volume *= s.Number("volume", 1.0);
      t.transpose = s.Number("transpose", 0.0);
      tracks.push_back(std::move(t));
    } else if (s.keyword == "notes") {
      if (tracks.empty()) s.Fail("notes before any track");
      for (const std::string& w : s.words) AddNoteWord(s, w, tracks.back());
    } else {
      s.Fail("unknown statement '" + s.keyword + "'");
    }
  }
  for (TrackText& t : tracks) {
    // The zero test must come first, since it guards the remainder. A track of 3 steps in a song
    // of 8 leaves 2 and is refused, as is a track longer than the song.
    if (t.length == 0 || song.steps % t.length != 0) {
      throw DescriptionError("track " + t.track.name + " has " + std::to_string(t.length) +
                             " steps, which do not divide the song's " + std::to_string(song.steps));
    }
    Track track = t.track;
    track.notes.clear();
    // Four written steps in a song of eight are laid down at 0 and 4, so a note at step 2 returns
    // at step 6.
    for (int at = 0; at < song.steps; at += t.length) {
      for (SongNote n : t.track.notes) {
        n.step += at;
        track.notes.push_back(n);
      }
    }
    song.tracks.push_back(std::move(track));
  }
  return song;
}

Song ReadSong(const std::string& path) { return ParseSong(ReadDescription(path)); }

}  // namespace content
