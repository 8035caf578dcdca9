#pragma once
// The samples the mixer plays. Short sounds are decoded whole into memory;
// long ones (songs, menu music) keep only their source and are decoded as
// they play, each playing voice reading ahead on its own. Immutable once
// built, so the mixer thread reads it without locking; shared by Ref.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/OggStream.h"
#include "core/Object.h"

class SoundData : public Object {
public:
    // How a file is kept: decided by its length, or forced.
    enum class Decoding { Auto, Whole, Streamed };
    // Sounds whose decoded samples would take more bytes than this stream.
    static constexpr std::size_t STREAM_ABOVE_BYTES = std::size_t{1} << 20;

    SoundData() = default;
    SoundData(std::vector<std::int16_t> samples, int channels, int sampleRate);

    // Length in milliseconds (0 when empty).
    double length() const;
    bool empty() const { return frames_ == 0; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return frames_; }
    // True when the samples are decoded as the sound plays.
    bool streamed() const { return source_ != nullptr; }
    // Where a streamed sound's data comes from (null when decoded whole).
    const OggSource* source() const { return source_.get(); }

    // Interleaved signed 16-bit samples of a sound decoded whole (empty when streamed).
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // The sample of frame at channel of a sound decoded whole (mono reads channel 0 for both).
    float sampleAt(std::size_t frame, int channel) const {
        int c = channel < channels_ ? channel : 0;
        return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] / 32768.0f;
    }
    // Frames first .. first + count, interleaved, decoded on request (waveforms
    // of streamed songs); fewer at the end, none past it or when the file is gone.
    std::vector<std::int16_t> decodeRange(std::size_t first, std::size_t count) const;

protected:
    // Fills this empty sound from an OGG source; an unreadable source leaves
    // it empty (traced under name).
    void open(const OggSource& source, Decoding decoding, const std::string& name);

private:
    // An empty sound when the channels or the rate are unusable; counts the frames.
    void normalise();

    std::vector<std::int16_t> samples_;
    std::shared_ptr<const OggSource> source_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::size_t frames_ = 0;
};
