/*
 * Decodes an audio file into interleaved 16-bit stereo bytes, low byte first, giving null when
 * decoding fails or the sample rate is not positive.
 */
#include "lime/media/AudioBuffer.h"

#include "audio/OggDecoder.h"

Ref<AudioBuffer> AudioBuffer::fromFile(const std::string& path) {
    std::optional<DecodedAudio> audio = OggDecoder::decodeFile(path);
    if (!audio || audio->sampleRate <= 0) return nullptr;
    auto buffer = makeRef<AudioBuffer>();
    buffer->sampleRate = audio->sampleRate;
    std::size_t frames = audio->frames();
    // Two channels of two bytes each: 100 frames take 400 bytes.
    buffer->data.resize(frames * 4);
    auto put = [&](std::size_t at, std::int16_t sample) {
        // Going through unsigned keeps the bit pattern: -2 is 0xfffe, stored as fe, ff.
        auto u = static_cast<std::uint16_t>(sample);
        buffer->data[at] = static_cast<std::uint8_t>(u & 0xff);
        buffer->data[at + 1] = static_cast<std::uint8_t>(u >> 8);
    };
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t left = audio->samples[i * static_cast<std::size_t>(audio->channels)];
        std::int16_t right = audio->channels > 1 ? audio->samples[i * 2 + 1] : left;
        put(i * 4, left);
        put(i * 4 + 2, right);
    }
    return buffer;
}

void AudioBuffer::dispose() {
    data.clear();
    // clear() alone would keep the capacity.
    data.shrink_to_fit();
}
