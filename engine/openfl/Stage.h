#pragma once
// The window's client area in window pixels, with its events.
#include <string>

#include "openfl/DisplayObject.h"

class Stage : public DisplayObjectContainer {
public:
    int stageWidth = 1280;
    int stageHeight = 720;
    std::string align;
    std::string scaleMode;
};

// The display root (Lib.current) and the stage it sits on.
class Lib {
public:
    static Ref<Sprite> current;
    static Ref<Stage> stage;
    // Real milliseconds since start (follows the virtual clock in tests):
    // what clock answers, 0 while there is none.
    static int getTimer();
    using Clock = int (*)();
    static Clock clock;
    // Opens a web address (http and https only; see System::openURL).
    static bool getURL(const std::string& url, const std::string& target = "");
};
