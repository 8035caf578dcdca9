/*
 * Decodes a stream into one block of samples by reading it in chunks until the claimed length or a
 * short read.
 */
#include "audio/OggDecoder.h"

#include <algorithm>

namespace OggDecoder {

DecodedAudio decodeRest(OggStream& stream) {
    DecodedAudio audio;
    audio.channels = stream.channels();
    audio.sampleRate = stream.sampleRate();
    const auto width = static_cast<std::size_t>(audio.channels);
    // The inner min keeps the unsigned subtraction from wrapping if the position is past the end.
    const std::size_t frames = std::min(stream.frames() - std::min(stream.frames(), stream.position()), MAX_FRAMES);
    // Grown as frames arrive: what a damaged stream claims costs nothing.
    constexpr std::size_t CHUNK = 65536;
    audio.samples.reserve(std::min(frames, CHUNK * 64) * width);
    std::size_t done = 0;
    while (done < frames) {
        // With 100000 frames left, the reads ask for 65536 and then 34464.
        const std::size_t want = std::min(CHUNK, frames - done);
        audio.samples.resize((done + want) * width);
        const std::size_t got = stream.read(audio.samples.data() + done * width, want);
        done += got;
        if (got < want) break;  // the end, or damage: keep what was read
    }
    // Cuts off the unfilled tail after a short read.
    audio.samples.resize(done * width);
    return audio;
}

std::optional<DecodedAudio> decode(const OggSource& source) {
    std::unique_ptr<OggStream> stream = OggStream::open(source);
    // Checked here because decodeRest would shorten an overlong stream instead of refusing it.
    if (!stream || stream->frames() > MAX_FRAMES) return std::nullopt;
    return decodeRest(*stream);
}

std::optional<DecodedAudio> decodeFile(const std::string& path) { return decode(OggSource{path, nullptr}); }

}  // namespace OggDecoder
