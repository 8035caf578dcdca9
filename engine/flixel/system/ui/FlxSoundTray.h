#pragma once
// The volume tray: appears at the top centre of the stage for one second
// after each volume change and shows the level as ten bars. It sits in the
// display list above the game view.
#include "openfl/DisplayObject.h"

class FlxSoundTray : public Sprite {
public:
    static constexpr double SHOW_SECONDS = 1.0;
    static constexpr int BAR_COUNT = 10;

    FlxSoundTray() { visible = false; }

    bool active = true;
    // Bars lit (0..10): the level when shown.
    int litBars = 0;

    // Shows the level (0..1; muted shows none) and restarts the timer.
    void show(double volume, bool muted);
    // True in the update where the tray hides after a change.
    bool update(double elapsed);
    double secondsLeft() const { return timer_; }

    void render() override;

private:
    double timer_ = 0;
    bool changed_ = false;
};
