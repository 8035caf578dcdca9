#pragma once
// A sound the game plays: the mixer's sound data (audio/SoundData.h), opened
// from an OGG file or from OGG bytes held in memory.
#include <string>
#include <vector>

#include "audio/SoundData.h"

class Sound : public SoundData {
public:
    using SoundData::SoundData;

    // Opens an OGG file; an unreadable file gives an empty Sound (traced).
    static Ref<Sound> fromFile(const std::string& path, Decoding decoding = Decoding::Auto);
    // The same for an OGG file held in memory.
    static Ref<Sound> fromBytes(std::vector<unsigned char> bytes, Decoding decoding = Decoding::Auto);
};
