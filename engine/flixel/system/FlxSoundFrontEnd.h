#pragma once
// FlxG.sound: music, the sound list, the volume tray.
#include "core/Object.h"

class FlxSoundFrontEnd : public Object {
public:
    // End-of-sound callbacks and tray keys; runs once per step.
    void update(double elapsed);
    // Stops and destroys every sound that does not persist (state switch).
    void destroyNonPersistent();
    // Pauses or resumes the whole mixer (focus loss with auto-pause).
    void setMixerPaused(bool paused);
    bool mixerPaused() const { return mixerPaused_; }

private:
    bool mixerPaused_ = false;
};
