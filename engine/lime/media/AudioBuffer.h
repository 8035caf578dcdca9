#pragma once
// A decoded audio file as raw bytes, for waveform displays: interleaved
// little-endian signed 16-bit stereo frames (mono files are duplicated), so
// byte 4i starts frame i's left sample.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Object.h"

class AudioBuffer : public Object {
public:
    // Null when the file cannot be read or decoded.
    static Ref<AudioBuffer> fromFile(const std::string& path);

    int sampleRate = 0;
    int channels = 2;
    int bitsPerSample = 16;
    std::vector<std::uint8_t> data;
    // Frames.
    std::size_t length() const { return data.size() / 4; }
    // Frees the data.
    void dispose();
};
