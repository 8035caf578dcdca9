#pragma once
// The flashing-lights warning of the first start: ENTER turns flashing
// lights off and saves, ESCAPE leaves the setting alone; either way the
// title screen comes back without a wipe.
#include "MusicBeatState.h"

class FlxText;

class FlashingState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // The warning was answered in this run; it is not shown again.
    static bool leftState;

    static const char* const WARNING_TEXT;

    Ref<FlxText> warnText;

    void create() override;
    void update(double elapsed) override;
    Ref<FlxState> newInstance() const override;
};
