/*
 * Turns a key and a tempo into tones and drum hits on a track the caller owns. A bar number picks
 * a chord degree, the degree becomes a MIDI note, and the note becomes the frequency of a tone
 * added to the track. Bed and melody share this path, so their chords line up when both start
 * together and the bed counts from bar 0. Nothing is kept between calls; variation comes from the
 * seed.
 */
#include "Music.h"

#include <cmath>

#include "Canvas.h"

namespace contentgen {

namespace {
const int kMinorScale[7] = {0, 2, 3, 5, 7, 8, 10};
const int kMajorScale[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinorProgression[4] = {0, 5, 2, 6};
const int kMajorProgression[4] = {0, 4, 5, 3};

// Rounds down where plain division rounds towards zero: -1 over 7 gives -1, not 0. b must be
// positive.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

int Key::degree(int d) const {
    const int* scale = minor ? kMinorScale : kMajorScale;
    // Rounding down keeps index within 0 to 6 for negative degrees. Degree -1 in minor with root
    // 57 gives octave -1 and index 6, so 57 - 12 + 10 = 55.
    int octave = floorDiv(d, 7);
    int index = d - octave * 7;
    return root + octave * 12 + scale[index];
}

int Key::chordRoot(int bar) const {
    const int* progression = minor ? kMinorProgression : kMajorProgression;
    // The second modulo folds negative bars into the table: bar -1 gives -1 + 4 = 3.
    return progression[((bar % 4) + 4) % 4];
}

// Taking every second scale degree stacks thirds: minor, root 57, bar 0 gives 57, 60, 64, then 67
// for n = 3.
int Key::chordTone(int bar, int n) const { return degree(chordRoot(bar) + 2 * n); }

void addBed(Track& track, double bpm, double start, double seconds, const Key& key, const BedStyle& style, uint32_t seed,
            int firstBar) {
    if (bpm <= 0) return;
    double beat = 60.0 / bpm;
    // Only whole beats are played; the small term keeps a rounding error from dropping the last
    // one.
    int beats = static_cast<int>(seconds / beat + 1e-6);
    track.ensure(start + seconds + 1);
    for (int b = 0; b < beats; ++b) {
        double t = start + b * beat;
        // firstBar shifts the chords only; drum accents and pads count bars from start.
        int bar = firstBar + b / 4, inBar = b % 4;
        if (style.drums > 0) {
            if (style.intensity >= 1 || inBar % 2 == 0) addKick(track, t, 0.55f * style.drums);
            if (inBar % 2 == 1) addSnare(track, t, 0.3f * style.drums, seed + static_cast<uint32_t>(b));
            addHat(track, t + beat / 2, 0.08f * style.drums, seed * 7 + static_cast<uint32_t>(b));
            if (style.intensity >= 2) addHat(track, t, 0.06f * style.drums, seed * 11 + static_cast<uint32_t>(b));
        }
        // Bass: chord root on each eighth.
        for (int e = 0; e < 2; ++e) {
            Tone bass;
            bass.start = t + e * beat / 2;
            bass.length = beat / 2 * 0.8;
            bass.frequency = noteFrequency(key.chordTone(bar, 0) - 24);
            bass.wave = Wave::Saw;
            bass.brightness = 0.12f;
            bass.envelope = {0.004, 0.1, 0.6, 0.04};
            bass.gain = 0.32f;
            addTone(track, bass);
        }
        if (style.pad && inBar == 0) {
            for (int n = 0; n < 3; ++n) {
                Tone pad;
                pad.start = t;
                pad.length = beat * 4 * 0.95;
                pad.frequency = noteFrequency(key.chordTone(bar, n) - 12);
                pad.wave = Wave::Triangle;
                pad.envelope = {0.08, 0.3, 0.7, 0.2};
                pad.gain = 0.07f;
                pad.pan = (n - 1) * 0.4f;
                addTone(track, pad);
            }
        }
        if (style.arpeggio) {
            for (int s = 0; s < 4; ++s) {
                Tone arp;
                arp.start = t + s * beat / 4;
                arp.length = beat / 4 * 0.6;
                arp.frequency = noteFrequency(key.chordTone(bar, (b * 4 + s) % 4));
                arp.wave = Wave::Pulse25;
                arp.brightness = 0.3f;
                arp.envelope = {0.002, 0.05, 0.3, 0.03};
                arp.gain = 0.05f;
                arp.pan = s % 2 ? 0.3f : -0.3f;
                addTone(track, arp);
            }
        }
    }
}

void addMelody(Track& track, double bpm, double start, double seconds, const Key& key, Wave wave, float gain,
               uint32_t seed) {
    if (bpm <= 0) return;
    Random random(seed);
    double eighth = 30.0 / bpm;
    int count = static_cast<int>(seconds / eighth);
    int previous = 2;
    for (int i = 0; i < count; ++i) {
        // A rest leaves previous alone, so the line resumes near where it paused. Reordering the
        // random draws changes the phrase a seed gives.
        if (random.chance(0.3f)) continue;
        int bar = static_cast<int>(i / 8);
        int n = std::max(0, std::min(4, previous + random.range(-1, 1)));
        previous = n;
        Tone tone;
        tone.start = start + i * eighth;
        tone.length = eighth * (random.chance(0.2f) ? 1.8 : 0.8);
        tone.frequency = noteFrequency(key.chordTone(bar, n) + 12);
        tone.wave = wave;
        tone.brightness = 0.35f;
        tone.envelope = {0.005, 0.1, 0.6, 0.08};
        tone.gain = gain;
        addTone(track, tone);
    }
}

}  // namespace contentgen
