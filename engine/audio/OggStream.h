#pragma once
// Incremental OGG Vorbis decoding (libvorbisfile): opens a file or bytes in
// memory, reads 16-bit frames a piece at a time and seeks to any frame. The
// whole-file decoder, the streaming reader of long tracks and range reads for
// waveforms all go through it. Files are outside data: a damaged stream ends
// early or reads as silence, never more than it claims.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where an OGG stream comes from: a file on disk, or bytes held in memory.
struct OggSource {
    std::string path;
    std::shared_ptr<const std::vector<unsigned char>> bytes;
};

class OggStream {
public:
    // Null when the source cannot be opened or is not OGG Vorbis.
    static std::unique_ptr<OggStream> open(const OggSource& source);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // 1 or 2: streams with more channels keep their first two.
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Frames the stream says it holds (0 when it cannot tell).
    std::size_t frames() const { return frames_; }
    // The next frame read() returns.
    std::size_t position() const { return position_; }

    // Moves to frame (clamped to the stream); false when the stream cannot seek there.
    bool seek(std::size_t frame);
    // Up to count frames into out (interleaved, channels() samples a frame);
    // fewer at the end of the stream or where it is damaged.
    std::size_t read(std::int16_t* out, std::size_t count);

    // The decoder's own state (opaque here).
    struct File;

private:
    OggStream();
    // Reads the next packet into pending_; false at the end or on damage.
    bool decodePacket();

    std::unique_ptr<File> file_;
    std::vector<char> scratch_;
    // Decoded frames of the last packet that did not fit the caller's buffer.
    std::vector<std::int16_t> pending_;
    std::size_t pendingAt_ = 0;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::size_t frames_ = 0;
    std::size_t position_ = 0;
    bool ended_ = false;
};
