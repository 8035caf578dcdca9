#pragma once
// The application start-up: description, window, asset libraries and fonts,
// then the game root once preloading is complete.
#include "platform/EngineConfig.h"

class ApplicationMain {
public:
    // Builds the application and starts the game; the caller then runs the loop.
    static void main(const EngineConfig& config);
    // Description, window, fonts and libraries.
    static void create(const EngineConfig& config);
    // Runs when preloading is complete: the game root, then the stage's
    // first "resize" (and "fullScreen" when the window starts full screen).
    static void start();
    // Writes the six description entries in their order.
    static void describeApplication();
};
