#pragma once
// The base of every overlay: steps and beats from the song clock and the
// player's controls.
#include "Controls.h"
#include "flixel/FlxSubState.h"

class MusicBeatSubstate : public FlxSubState {
public:
    REFLECTED_CLASS()

    double lastBeat = 0;
    double lastStep = 0;
    int curStep = 0;
    int curBeat = 0;

    MusicBeatSubstate() = default;

    Ref<Controls> controls() const;

    void update(double elapsed) override;

    void stepHit();
    virtual void beatHit() {}

    void updateCurStep();
    void updateBeat();
};
