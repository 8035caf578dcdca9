#pragma once
// The cutscene video player as the screens see it: paused while the window
// is unfocused. Nothing plays yet, so both hooks have nothing to do.
class FlxVideo {
public:
    static void onFocusLost() {}
    static void onFocus() {}
};
