// Composition helpers shared by menu music and songs: a key, a chord
// progression and a drum-and-bass bed that follows a tempo.
#pragma once

#include <cstdint>

#include "Audio.h"

namespace contentgen {

struct Key {
    int root = 57;  // MIDI tonic
    bool minor = true;

    // MIDI note of scale degree (any integer; octaves wrap).
    int degree(int d) const;
    // Scale degree the chord of a bar is built on (a four-bar progression).
    int chordRoot(int bar) const;
    // The n-th tone of the bar's triad (n may exceed 2: next octave).
    int chordTone(int bar, int n) const;
};

struct BedStyle {
    int intensity = 1;     // 0 calm, 1 normal, 2 driving
    bool pad = true;
    bool arpeggio = false;
    float drums = 1;       // drum level
    Wave lead = Wave::Square;
};

// Instrumental bed of the given length: drums on the beat, bass on eighths,
// a pad per bar and an optional sixteenth arpeggio.
// firstBar numbers the first bar for the chord progression.
void addBed(Track& track, double bpm, double startSeconds, double seconds, const Key& key, const BedStyle& style,
            uint32_t seed, int firstBar = 0);

// A short melodic phrase over the bed (used by menu and pause music).
void addMelody(Track& track, double bpm, double startSeconds, double seconds, const Key& key, Wave wave, float gain,
               uint32_t seed);

}  // namespace contentgen
