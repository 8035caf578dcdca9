#include "openfl/media/Sound.h"

#include <algorithm>

#include "audio/OggDecoder.h"
#include "core/Trace.h"

Sound::Sound(std::vector<std::int16_t> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
    if (channels_ < 1 || sampleRate_ < 1) {
        samples_.clear();
        channels_ = 0;
        sampleRate_ = 0;
    }
    frames_ = channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0;
}

Ref<Sound> Sound::open(const OggSource& source, Decoding decoding, const std::string& name) {
    std::unique_ptr<OggStream> stream = OggStream::open(source);
    if (!stream) {
        Log::engine("Sound could not be decoded: " + name);
        return makeRef<Sound>();
    }
    const std::size_t bytes = stream->frames() * static_cast<std::size_t>(stream->channels()) * sizeof(std::int16_t);
    const bool streamed = decoding == Decoding::Streamed ||
                          (decoding == Decoding::Auto && (bytes > STREAM_ABOVE_BYTES || stream->frames() > OggDecoder::MAX_FRAMES));
    if (!streamed) {
        if (stream->frames() > OggDecoder::MAX_FRAMES) {
            Log::engine("Sound too long to decode whole: " + name);
            return makeRef<Sound>();
        }
        DecodedAudio audio = OggDecoder::decodeRest(*stream);
        return makeRef<Sound>(std::move(audio.samples), audio.channels, audio.sampleRate);
    }
    auto sound = makeRef<Sound>();
    if (stream->frames() == 0) return sound;
    sound->source_ = std::make_shared<const OggSource>(source);
    sound->channels_ = stream->channels();
    sound->sampleRate_ = stream->sampleRate();
    sound->frames_ = stream->frames();
    return sound;
}

Ref<Sound> Sound::fromFile(const std::string& path, Decoding decoding) {
    return open(OggSource{path, nullptr}, decoding, path);
}

Ref<Sound> Sound::fromBytes(std::vector<unsigned char> bytes, Decoding decoding) {
    auto shared = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    return open(OggSource{"", std::move(shared)}, decoding, "(bytes in memory)");
}

double Sound::length() const { return sampleRate_ > 0 ? frames_ * 1000.0 / sampleRate_ : 0.0; }

std::vector<std::int16_t> Sound::decodeRange(std::size_t first, std::size_t count) const {
    const auto width = static_cast<std::size_t>(channels_);
    if (first >= frames_ || count == 0) return {};
    count = std::min({count, frames_ - first, OggDecoder::MAX_FRAMES});
    if (!source_) {
        auto begin = samples_.begin() + static_cast<std::ptrdiff_t>(first * width);
        return std::vector<std::int16_t>(begin, begin + static_cast<std::ptrdiff_t>(count * width));
    }
    std::unique_ptr<OggStream> stream = OggStream::open(*source_);
    if (!stream || stream->channels() != channels_ || !stream->seek(first)) return {};
    std::vector<std::int16_t> out(count * width);
    out.resize(stream->read(out.data(), count) * width);
    return out;
}
