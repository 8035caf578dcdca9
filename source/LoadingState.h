#pragma once
// The way into the song screen, the editors and the options: chooses the
// asset level the next screen resolves against, optionally stops the music,
// then switches through the wipe.
#include <string>

#include "core/Ref.h"

class FlxState;
class Value;

class LoadingState {
public:
    // Sets the asset level from the last chart's stage (else "shared"),
    // traces it, stops the music when asked; returns target unchanged.
    static Ref<FlxState> getNextState(const Ref<FlxState>& target, bool stopMusic = false);
    // Starts decoding the largest pictures a chart's song screen loads (its
    // characters' sheets, the notes and their splashes) while the wipe
    // before it runs.
    static void prefetchSongPictures(const Value& chart);
    // The girlfriend of a stage whose chart names none.
    static std::string girlfriendForStage(const std::string& stage);
    // MusicBeatState::switchState(getNextState(target, stopMusic)).
    static void loadAndSwitchState(const Ref<FlxState>& target, bool stopMusic = false);
};
