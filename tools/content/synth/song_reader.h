// Songs written as description files:
//
//   steps 16                   # the grid over the whole length
//   gain 0.8
//   drive 1.5                  # soft clipping of the mix, louder and denser
//   echo steps=3 level=0.3 feedback=0.4
//   instrument bass wave=saw attack=0.003 decay=0.12 sustain=0.6 cutoff=400
//   track low instrument=bass volume=0.8 transpose=-12
//   notes A2 - . A3 | G2 - E2:0.6 .
//
// `notes` lines add to the last track, one word a step: a note name (C4,
// F#3, Bb2), "x" for the instrument's own pitch, chords joined with "+",
// ":v" after a note for its velocity, "-" to hold, "." for a rest; "|" is
// only for the eye. A track shorter than the song repeats if it divides it.
//
// Instrument keys: wave (sine triangle saw square pulse noise), width,
// detune (cents), sub, noise, pitch (Hz or a note name), sweep (semitones),
// sweep_time, vibrato (semitones), vibrato_rate, vibrato_delay, attack,
// decay, sustain, release, filter (none lowpass highpass bandpass), cutoff,
// resonance, filter_sweep (Hz), filter_decay, drive, volume.
#pragma once

#include <string>
#include <vector>

#include "tools/content/synth/song.h"
#include "tools/content/text/description.h"

namespace content {

Song ParseSong(const std::vector<Statement>& statements);
Song ReadSong(const std::string& path);

// "A4" -> 440 Hz; throws DescriptionError for a word that is not a note.
double NoteFrequency(const std::string& name);

}  // namespace content
