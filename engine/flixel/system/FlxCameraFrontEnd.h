#pragma once
// FlxG.cameras: the camera list drawn in add order.
#include "core/Object.h"

class FlxCameraFrontEnd : public Object {
public:
    void update(double elapsed);
    // One new camera of game size becomes FlxG.camera (state switch).
    void reset();
};
