#pragma once
// Whole-file OGG Vorbis decoding to 16-bit PCM at the file's own rate.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/OggStream.h"

struct DecodedAudio {
    // Interleaved signed 16-bit samples, 1 or 2 channels.
    std::vector<std::int16_t> samples;
    int channels = 0;
    int sampleRate = 0;
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

namespace OggDecoder {
// The most frames a whole decode holds (about 50 minutes at 44.1 kHz): a
// stream that claims more is refused rather than allocated.
constexpr std::size_t MAX_FRAMES = std::size_t{1} << 27;

// The decoded file; nothing when it cannot be read, is not OGG Vorbis or is
// longer than MAX_FRAMES. Files with more than two channels keep their first two.
std::optional<DecodedAudio> decodeFile(const std::string& path);
std::optional<DecodedAudio> decode(const OggSource& source);
// The rest of an open stream, from where it stands.
DecodedAudio decodeRest(OggStream& stream);
}  // namespace OggDecoder
