#pragma once
// The volume tray: appears at the top centre of the stage for one second
// after each volume change and shows the level as ten bars.
#include "core/Object.h"

class FlxSoundTray : public Object {
public:
    static constexpr double SHOW_SECONDS = 1.0;
    static constexpr int BAR_COUNT = 10;

    bool active = true;
    bool visible = false;
    // Bars lit (0..10): the level when shown.
    int litBars = 0;

    // Shows the level (0..1; muted shows none) and restarts the timer.
    void show(double volume, bool muted);
    // True in the update where the tray hides after a change.
    bool update(double elapsed);
    double secondsLeft() const { return timer_; }

private:
    double timer_ = 0;
    bool changed_ = false;
};
