#pragma once
// One playing (or paused) sound inside the mixer. Its fields belong to the
// mixer: the game thread sets them and the mixing thread copies them, both
// under the mixer's short lock.
#include <cstdint>

#include "core/Object.h"

class SoundData;
class StreamReader;

class MixerVoice {
public:
    explicit MixerVoice(WeakRef<Object> owner = {}) : owner(std::move(owner)) {}

    // Who hears about the voice's end (the FlxSound that plays it).
    const WeakRef<Object> owner;

private:
    friend class AudioMixer;
    Ref<SoundData> sound;
    // The read-ahead of a streamed sound (null for sounds decoded whole).
    Ref<StreamReader> stream;
    double position = 0;  // in source frames
    double endFrame = 0;
    double loopFrame = 0;
    bool looped = false;
    bool active = false;  // being mixed
    bool listed = false;  // in the mixer's list of voices
    float volume = 1;
    float pan = 0;
    // Where the voice was when the last device buffer started.
    double snapshotPosition = 0;
    bool snapshotValid = false;
    // Bumped by every start and seek: a mix that began before one does not
    // write its position back over it.
    std::uint64_t seq = 0;
};
