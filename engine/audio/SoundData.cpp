/*
 * Fills a sound in one of two forms and reads ranges back from either. A whole sound owns its
 * samples and has no source_; a streamed one keeps source_ and the stream's stated format and
 * length, with samples_ empty. decodeRange tells them apart by source_ alone.
 */
#include "audio/SoundData.h"

#include <algorithm>

#include "audio/OggDecoder.h"
#include "core/Trace.h"

SoundData::SoundData(std::vector<std::int16_t> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
    normalise();
}

void SoundData::normalise() {
    if (channels_ < 1 || sampleRate_ < 1) {
        samples_.clear();
        channels_ = 0;
        sampleRate_ = 0;
    }
    // Whole frames only: 7 stereo samples count as 3 frames, the odd one left out.
    frames_ = channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0;
}

void SoundData::open(const OggSource& source, Decoding decoding, const std::string& name) {
    std::unique_ptr<OggStream> stream = OggStream::open(source);
    if (!stream) {
        Log::engine("Sound could not be decoded: " + name);
        return;
    }
    // In stereo a frame takes 4 bytes, so Auto streams above 262144 frames, about 5.9 seconds at
    // 44.1 kHz.
    const std::size_t bytes = stream->frames() * static_cast<std::size_t>(stream->channels()) * sizeof(std::int16_t);
    const bool streamed = decoding == Decoding::Streamed ||
                          (decoding == Decoding::Auto && (bytes > STREAM_ABOVE_BYTES || stream->frames() > OggDecoder::MAX_FRAMES));
    if (!streamed) {
        // Only a forced Whole gets here with too many frames, since Auto would have streamed.
        if (stream->frames() > OggDecoder::MAX_FRAMES) {
            Log::engine("Sound too long to decode whole: " + name);
            return;
        }
        DecodedAudio audio = OggDecoder::decodeRest(*stream);
        samples_ = std::move(audio.samples);
        channels_ = audio.channels;
        sampleRate_ = audio.sampleRate;
        normalise();
        return;
    }
    // Returning before source_ is set keeps an empty stream from counting as streamed.
    if (stream->frames() == 0) return;
    source_ = std::make_shared<const OggSource>(source);
    channels_ = stream->channels();
    sampleRate_ = stream->sampleRate();
    frames_ = stream->frames();
}

double SoundData::length() const { return sampleRate_ > 0 ? frames_ * 1000.0 / sampleRate_ : 0.0; }

std::vector<std::int16_t> SoundData::decodeRange(std::size_t first, std::size_t count) const {
    const auto width = static_cast<std::size_t>(channels_);
    if (first >= frames_ || count == 0) return {};
    // Subtracting first, already below frames_, avoids the overflow first + count could have.
    count = std::min({count, frames_ - first, OggDecoder::MAX_FRAMES});
    if (!source_) {
        auto begin = samples_.begin() + static_cast<std::ptrdiff_t>(first * width);
        return std::vector<std::int16_t>(begin, begin + static_cast<std::ptrdiff_t>(count * width));
    }
    std::unique_ptr<OggStream> stream = OggStream::open(*source_);
    // The source may have changed since open; out is sized for channels_, so another channel count
    // must not reach read.
    if (!stream || stream->channels() != channels_ || !stream->seek(first)) return {};
    std::vector<std::int16_t> out(count * width);
    out.resize(stream->read(out.data(), count) * width);
    return out;
}
