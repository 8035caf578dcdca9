#pragma once
// A decoded sound held whole in memory. Immutable once built, so the mixer
// thread reads it without locking; shared by Ref.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Object.h"

class Sound : public Object {
public:
    Sound() = default;
    Sound(std::vector<std::int16_t> samples, int channels, int sampleRate);

    // Decodes an OGG file; an unreadable file gives an empty Sound (traced).
    static Ref<Sound> fromFile(const std::string& path);

    // Length in milliseconds (0 when empty).
    double length() const;
    bool empty() const { return frames_ == 0; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return frames_; }
    // Interleaved signed 16-bit samples.
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // The sample of frame at channel (mono reads channel 0 for both).
    float sampleAt(std::size_t frame, int channel) const {
        int c = channel < channels_ ? channel : 0;
        return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] / 32768.0f;
    }

private:
    std::vector<std::int16_t> samples_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::size_t frames_ = 0;
};
