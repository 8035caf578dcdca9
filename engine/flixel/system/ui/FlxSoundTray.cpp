#include "flixel/system/ui/FlxSoundTray.h"

#include <algorithm>
#include <cmath>

void FlxSoundTray::show(double volume, bool muted) {
    litBars = muted ? 0 : std::clamp(static_cast<int>(std::lround(volume * BAR_COUNT)), 0, BAR_COUNT);
    visible = true;
    timer_ = SHOW_SECONDS;
    changed_ = true;
}

bool FlxSoundTray::update(double elapsed) {
    if (!active || !visible) return false;
    timer_ -= elapsed;
    if (timer_ > 1e-9) return false;
    timer_ = 0;
    visible = false;
    bool hidAfterChange = changed_;
    changed_ = false;
    return hidAfterChange;
}
