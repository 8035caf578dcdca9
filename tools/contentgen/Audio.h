// A small synthesiser (oscillators, envelopes, noise, drums) and the OGG
// Vorbis encoder every generated sound goes through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// Mono at 22.05 kHz: plenty for these synthesised sounds, and it keeps the
// build-time encoding of half an hour of music down to a few seconds.
constexpr int kSampleRate = 22050;

struct Track {
    std::vector<float> samples;

    explicit Track(double seconds = 0);
    double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
    // Cuts or pads to exactly this length.
    void resize(double seconds);
    void ensure(double seconds);
    // Adds to the sample at index. The pan (-1 left .. 1 right) is kept for
    // the composition's sake; the tracks are mono.
    void add(size_t index, float value, float pan = 0);
    // Scales so the loudest sample reaches peak (no clipping).
    void normalise(float peak = 0.89f);
    void mixIn(const Track& other, double atSeconds, float gain = 1);
};

enum class Wave { Sine, Square, Saw, Triangle, Pulse25 };

struct Envelope {
    double attack = 0.005, decay = 0.08, sustain = 0.7, release = 0.08;
};

struct Tone {
    double start = 0;      // seconds
    double length = 0.2;   // seconds until release
    double frequency = 440;
    double slideTo = 0;    // end frequency (0 = none)
    Wave wave = Wave::Square;
    Envelope envelope;
    float gain = 0.3f;
    float pan = 0;
    double vibrato = 0;    // depth in semitones
    float brightness = 1;  // 0..1, a one-pole low-pass on the oscillator
};

void addTone(Track& track, const Tone& tone);
// White noise with an exponential decay, optionally low-passed.
void addNoise(Track& track, double start, double length, float gain, uint32_t seed, float brightness = 1,
              float pan = 0);
void addKick(Track& track, double start, float gain = 0.7f);
void addSnare(Track& track, double start, float gain = 0.4f, uint32_t seed = 1);
void addHat(Track& track, double start, float gain = 0.12f, uint32_t seed = 2, bool open = false);

// Equal-tempered frequency of a MIDI note number.
double noteFrequency(int midi);

// OGG Vorbis bytes for the track (mono). The stream serial is
// fixed by the caller, so the same input always gives the same bytes.
std::string encodeOgg(const Track& track, uint32_t serial, float quality = 0.1f);

}  // namespace contentgen
