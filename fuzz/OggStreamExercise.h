#pragma once
// Drives the OGG Vorbis reader with arbitrary bytes the way the game does:
// a whole decode, a streamed sound's read-ahead (start, seek, loop wrap,
// mixer reads of every decoded frame) and a range read. Shared by the fuzz
// target and the test that replays what it found.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/OggDecoder.h"
#include "audio/OggStream.h"
#include "audio/StreamReader.h"
#include "openfl/media/Sound.h"

inline void exerciseOggStream(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<const std::vector<unsigned char>>(data, data + size);
    OggDecoder::decode(OggSource{"", bytes});

    Ref<Sound> sound = Sound::fromBytes(*bytes, Sound::Decoding::Streamed);
    if (sound->empty()) return;
    const std::size_t frames = sound->frames();
    sound->decodeRange(frames / 2, 3000);
    sound->decodeRange(frames - 1, 10);

    Ref<StreamReader> reader = StreamReader::open(sound);
    if (!reader) return;
    auto readAround = [&](std::size_t from) {
        StreamReader::Cursor cursor(*reader);
        std::int32_t sum = 0;
        for (std::size_t i = from; i < frames && i < from + 2 * StreamReader::BLOCK_FRAMES; ++i)
            if (const std::int16_t* frame = cursor.frame(i)) sum += frame[reader->channels() - 1];
        return sum;
    };
    reader->setLoop(static_cast<double>(frames), true, static_cast<double>(frames / 3));
    reader->prime(0);
    readAround(0);
    reader->prime(static_cast<double>(frames) - 1);  // the loop wraps from here
    reader->refill();
    readAround(frames / 3);
    reader->prime(static_cast<double>(frames / 2));
    readAround(frames / 2);
}
