#pragma once
// The pause overlay. songName names a music track that replaces the pause
// track of the settings; null means the setting applies.
#include <optional>
#include <string>

#include "MusicBeatSubstate.h"

class PauseSubState : public MusicBeatSubstate {
public:
    REFLECTED_CLASS()

    // Starts empty; each song's creation sets it to null.
    static std::optional<std::string> songName;

    // Every static back to its start value (tests).
    static void resetForTests();
};
