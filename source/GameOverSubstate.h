#pragma once
// The game-over overlay. Its name statics choose the dead player character
// and the sounds; scripts and the pixel stages change them, and every new
// song puts them back (resetVariables).
#include <string>

#include "MusicBeatSubstate.h"

class GameOverSubstate : public MusicBeatSubstate {
public:
    REFLECTED_CLASS()

    static std::string characterName;
    static std::string deathSoundName;
    static std::string loopSoundName;
    static std::string endSoundName;
    // Music suffix chosen from the stage when the overlay opens.
    static std::string characterStuff;
    // The overlay last opened.
    static WeakRef<GameOverSubstate> instance;

    // The four names back to their defaults (characterStuff and instance stay).
    static void resetVariables();
    // Every static back to its start value (tests).
    static void resetForTests();
};
