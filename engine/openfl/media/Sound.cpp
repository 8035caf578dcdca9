#include "openfl/media/Sound.h"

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

Ref<Sound> Sound::fromFile(const std::string& path) {
    std::optional<DecodedAudio> audio = OggDecoder::decodeFile(path);
    if (!audio) {
        Log::engine("Sound could not be decoded: " + path);
        return makeRef<Sound>();
    }
    return makeRef<Sound>(std::move(audio->samples), audio->channels, audio->sampleRate);
}

double Sound::length() const { return sampleRate_ > 0 ? frames_ * 1000.0 / sampleRate_ : 0.0; }
