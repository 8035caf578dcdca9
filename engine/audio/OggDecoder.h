#pragma once
// Whole-file OGG Vorbis decoding to 16-bit PCM at the file's own rate.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DecodedAudio {
    // Interleaved signed 16-bit samples, 1 or 2 channels.
    std::vector<std::int16_t> samples;
    int channels = 0;
    int sampleRate = 0;
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

namespace OggDecoder {
// The decoded file; nothing when it cannot be read or is not OGG Vorbis.
// Files with more than two channels keep their first two.
std::optional<DecodedAudio> decodeFile(const std::string& path);
}  // namespace OggDecoder
