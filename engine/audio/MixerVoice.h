#pragma once
// One playing (or paused) sound inside the mixer. Its fields belong to the
// mixer and are only touched under the mixer's lock.
#include "core/Object.h"

class Sound;

class MixerVoice {
public:
    explicit MixerVoice(WeakRef<Object> owner = {}) : owner(std::move(owner)) {}

    // Who hears about the voice's end (the FlxSound that plays it).
    const WeakRef<Object> owner;

private:
    friend class AudioMixer;
    Ref<Sound> sound;
    double position = 0;  // in source frames
    double endFrame = 0;
    double loopFrame = 0;
    bool looped = false;
    bool active = false;  // in the mixer's list of playing voices
    float volume = 1;
    float pan = 0;
    // Where the voice was when the last device buffer started.
    double snapshotPosition = 0;
    bool snapshotValid = false;
};
