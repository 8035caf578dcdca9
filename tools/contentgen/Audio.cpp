/*
 * Synthesises mono sound by adding generated samples into a Track's float buffer, then encodes
 * that buffer as Ogg Vorbis. Tones and noise each run a per-sample loop of source, one-pole
 * low-pass and envelope, and the drums are presets or variations of these. The generators add to
 * what the buffer already holds and stop at its end, so a Track must have its length before
 * anything is added. Layers may sum beyond 1; normalise belongs after the last layer and before
 * encodeOgg, which clips whatever is still out of range.
 */
#include "Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <vorbis/vorbisenc.h>

#include "Canvas.h"

namespace contentgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Attack-decay-sustain while held, then a linear release from the level
// reached at release time.
double heldLevel(const Envelope& env, double t) {
    // With an attack of 0 this test fails for t = 0, so the division never sees a zero; the decay
    // test below works the same way.
    if (t < env.attack) return t / env.attack;
    double d = t - env.attack;
    // Falls linearly from 1 to sustain. With decay 0.08 and sustain 0.7, d = 0.04 gives 1 - 0.3 *
    // 0.5 = 0.85.
    if (d < env.decay) return 1 - (1 - env.sustain) * (d / env.decay);
    return env.sustain;
}

// The caller passes heldLevel at the moment of release as releaseLevel. Any other value would make
// the level jump at t = held, which is heard as a click.
double envelopeAt(const Envelope& env, double t, double held, double releaseLevel) {
    if (t < 0) return 0;
    if (t < held) return heldLevel(env, t);
    double r = t - held;
    // Also catches a release of 0 before it is used as a divisor.
    if (r >= env.release) return 0;
    return releaseLevel * (1 - r / env.release);
}

double oscillator(Wave wave, double phase) {
    // Phase is counted in cycles, not radians. Taking off the floor leaves p in 0..1, however long
    // the tone has been running.
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(2 * kPi * p);
        case Wave::Square: return p < 0.5 ? 0.8 : -0.8;
        case Wave::Pulse25: return p < 0.25 ? 0.8 : -0.8;
        case Wave::Saw: return 2 * p - 1;
        // Rises from -1 at p = 0 to 1 at p = 0.5 and falls back, so the two halves meet without a
        // step.
        case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    }
    return 0;
}
}  // namespace

Track::Track(double seconds) { ensure(seconds); }

// Only ever lengthens the track, with silence; resize is the one that also cuts. Half a second is
// 11025 samples.
void Track::ensure(double seconds) {
    size_t n = static_cast<size_t>(std::max(0.0, seconds) * kSampleRate);
    if (samples.size() < n) samples.resize(n, 0.f);
}

void Track::resize(double seconds) { samples.resize(static_cast<size_t>(std::max(0.0, seconds) * kSampleRate), 0.f); }

void Track::add(size_t index, float value, float pan) {
    (void)pan;
    if (index < samples.size()) samples[index] += value;
}

void Track::normalise(float peak) {
    float loudest = 0;
    for (float v : samples) loudest = std::max(loudest, std::fabs(v));
    // A silent track is left as it is, since dividing by a peak near zero would blow up rounding
    // noise or give infinity.
    if (loudest <= 1e-6f) return;
    float k = peak / loudest;
    for (float& v : samples) v *= k;
}

// The target is not grown: whatever of other runs past its end is dropped. A negative start time
// counts as 0.
void Track::mixIn(const Track& other, double atSeconds, float gain) {
    size_t offset = static_cast<size_t>(std::max(0.0, atSeconds) * kSampleRate);
    for (size_t i = 0; i < other.samples.size() && offset + i < samples.size(); ++i)
        samples[offset + i] += other.samples[i] * gain;
}

void addTone(Track& track, const Tone& tone) {
    size_t first = static_cast<size_t>(std::max(0.0, tone.start) * kSampleRate);
    // The release sounds after the nominal length, so a tone of 0.2 s with a release of 0.08 s
    // takes up 0.28 s of the track.
    double total = tone.length + tone.envelope.release;
    size_t count = static_cast<size_t>(total * kSampleRate);
    // Phase is summed sample by sample instead of computed as frequency times time, so slides and
    // vibrato bend the pitch without breaking the waveform.
    double phase = 0;
    float filtered = 0;
    // At 1 the filter passes the oscillator unchanged. The lower limit keeps it moving, as an
    // alpha of 0 would give silence.
    float alpha = std::clamp(tone.brightness, 0.02f, 1.f);
    // A slide is a constant frequency ratio per sample.
    double slideRatio = tone.slideTo > 0 && count > 0 ? std::pow(tone.slideTo / tone.frequency, 1.0 / count) : 1.0;
    double base = tone.frequency;
    // Relative frequency change for the given semitones, using ln(2) / 12, about 0.058 for each;
    // this linear form is close for small depths.
    const double vibratoDepth = tone.vibrato * std::log(2.0) / 12;
    // A tone shorter than its attack releases from where it got to: length 0.0025 with attack
    // 0.005 starts the release at 0.5.
    const double releaseLevel = heldLevel(tone.envelope, std::max(0.0, tone.length));
    for (size_t i = 0; i < count && first + i < track.samples.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double f = base;
        // The slide is kept in base and vibrato goes on the copy f, so the wobble does not build
        // up in the slide.
        base *= slideRatio;
        if (tone.vibrato > 0 && t > 0.08) f *= 1 + vibratoDepth * std::sin(2 * kPi * 5.5 * t);
        phase += f / kSampleRate;
        float raw = static_cast<float>(oscillator(tone.wave, phase));
        filtered += alpha * (raw - filtered);
        float value = filtered * tone.gain * static_cast<float>(envelopeAt(tone.envelope, t, tone.length, releaseLevel));
        track.add(first + i, value, tone.pan);
    }
}

void addNoise(Track& track, double start, double length, float gain, uint32_t seed, float brightness, float pan) {
    size_t first = static_cast<size_t>(std::max(0.0, start) * kSampleRate);
    size_t count = static_cast<size_t>(length * kSampleRate);
    Random random(seed);
    float filtered = 0;
    float alpha = std::clamp(brightness, 0.01f, 1.f);
    for (size_t i = 0; i < count && first + i < track.samples.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        float raw = random.unit() * 2 - 1;
        filtered += alpha * (raw - filtered);
        // The decay is scaled to the length, so any burst ends near exp(-5), under 1% of its
        // start, and is cut off without a click.
        float env = static_cast<float>(std::exp(-5.0 * t / length));
        track.add(first + i, filtered * gain * env, pan);
    }
}

// A sine falling from 150 to 42 Hz. The slide spans length plus release, 0.22 s here, so the pitch
// still drops while the sound fades.
void addKick(Track& track, double start, float gain) {
    Tone tone;
    tone.start = start;
    tone.length = 0.12;
    tone.frequency = 150;
    tone.slideTo = 42;
    tone.wave = Wave::Sine;
    tone.envelope = {0.001, 0.12, 0.3, 0.1};
    tone.gain = gain;
    addTone(track, tone);
}

void addSnare(Track& track, double start, float gain, uint32_t seed) {
    addNoise(track, start, 0.18, gain, seed, 0.6f);
    Tone body;
    body.start = start;
    body.length = 0.05;
    body.frequency = 220;
    body.slideTo = 160;
    body.wave = Wave::Triangle;
    body.envelope = {0.001, 0.05, 0.2, 0.05};
    body.gain = gain * 0.6f;
    addTone(track, body);
}

void addHat(Track& track, double start, float gain, uint32_t seed, bool open) {
    // High-passed noise: noise minus its low-passed self.
    size_t first = static_cast<size_t>(std::max(0.0, start) * kSampleRate);
    double length = open ? 0.25 : 0.05;
    size_t count = static_cast<size_t>(length * kSampleRate);
    Random random(seed);
    float low = 0;
    for (size_t i = 0; i < count && first + i < track.samples.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        float raw = random.unit() * 2 - 1;
        // low follows the slow part of the noise, and subtracting it below leaves the hiss.
        low += 0.3f * (raw - low);
        float env = static_cast<float>(std::exp(-6.0 * t / length));
        track.add(first + i, (raw - low) * gain * env, 0.2f);
    }
}

// Note 69 is 440 Hz and 12 notes double the frequency, so 81 gives 880.
double noteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Returns an empty string if the encoder rejects the settings, so callers can test for failure
// with empty().
std::string encodeOgg(const Track& track, uint32_t serial, float quality) {
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kSampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "make_content");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The mask keeps the serial non-negative when it becomes an int.
    ogg_stream_init(&stream, static_cast<int>(serial & 0x7fffffff));

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // A decoder needs the three headers in this order before any audio. The flush below closes
    // their last page, so audio starts on a new one.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    auto appendPage = [&out](const ogg_page& p) {
        out.append(reinterpret_cast<const char*>(p.header), static_cast<size_t>(p.header_len));
        out.append(reinterpret_cast<const char*>(p.body), static_cast<size_t>(p.body_len));
    };
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(page);

    const size_t chunk = 4096;
    size_t position = 0;
    bool ended = false;
    while (!ended) {
        // position never passes the sample count, so the subtraction cannot wrap; it reaches 0
        // when all samples are handed over.
        size_t n = std::min(chunk, track.samples.size() - position);
        if (n == 0) {
            // Writing 0 samples tells the encoder that the input has ended, which lets it release
            // its last blocks and mark the final packet. An empty track comes straight here.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(track.samples[position + i], -1.f, 1.f);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            position += n;
        }
        // Drains all that is ready before more input goes in: block to packet, packet to stream,
        // and out as pages once they are full.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // The drain above has already run after the end mark, so the loop stops even if no page
        // carried the end flag.
        if (n == 0) ended = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(page);
    // Torn down in reverse order of set-up; info goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace contentgen
