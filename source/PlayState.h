#pragma once
// The gameplay state. For now only the statics the menus, the week catalogue
// and the score store share; the state itself is built by its own owner.
#include <cstdint>

class PlayState {
public:
    // Index into WeekData::weeksList of the week being played or shown.
    static int storyWeek;
    // True while a story-mode run is under way.
    static bool isStoryMode;
    // Index into CoolUtil::difficulties of the difficulty being played.
    static int storyDifficulty;
    // Summed score of the current story run.
    static std::int32_t campaignScore;

    // Restores the statics to their start values (tests).
    static void resetForTests();
};
