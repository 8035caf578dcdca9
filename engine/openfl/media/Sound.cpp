/*
 * Creates a sound and opens it from an OggSource that carries either a path or a byte buffer.
 */
#include "openfl/media/Sound.h"

#include <memory>

Ref<Sound> Sound::fromFile(const std::string& path, Decoding decoding) {
    auto sound = makeRef<Sound>();
    sound->open(OggSource{path, nullptr}, decoding, path);
    return sound;
}

Ref<Sound> Sound::fromBytes(std::vector<unsigned char> bytes, Decoding decoding) {
    // The bytes are moved, not copied, into a shared constant buffer.
    auto shared = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    auto sound = makeRef<Sound>();
    sound->open(OggSource{"", std::move(shared)}, decoding, "(bytes in memory)");
    return sound;
}
