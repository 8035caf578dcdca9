#pragma once
// The way into the song screen, the editors and the options: chooses the
// asset level the next screen resolves against, optionally stops the music,
// then switches through the wipe.
#include "core/Ref.h"

class FlxState;

class LoadingState {
public:
    // Sets the asset level from the last chart's stage (else "shared"),
    // traces it, stops the music when asked; returns target unchanged.
    static Ref<FlxState> getNextState(const Ref<FlxState>& target, bool stopMusic = false);
    // MusicBeatState::switchState(getNextState(target, stopMusic)).
    static void loadAndSwitchState(const Ref<FlxState>& target, bool stopMusic = false);
};
