#pragma once
// The outdated-version notice: ENTER opens the release page, either key
// goes on to the main menu through the usual wipe. Nothing in the game
// decides that a newer version exists, so only scripts and tests open it.
#include <string>

#include "MusicBeatState.h"

class FlxText;

class OutdatedState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // The notice was dismissed in this run; later presses are ignored.
    static bool leftState;
    // The address ENTER opens.
    static std::string releasePageUrl;

    Ref<FlxText> warnText;

    // The notice: the running version and TitleState::updateVersion.
    static std::string noticeText();

    void create() override;
    void update(double elapsed) override;
    Ref<FlxState> newInstance() const override;
};
