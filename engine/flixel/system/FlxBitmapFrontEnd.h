#pragma once
// FlxG.bitmap: the graphics cache.
#include "core/Object.h"

class FlxBitmapFrontEnd : public Object {
public:
    // Destroys cached graphics that do not persist and have no user (state switch).
    void clearUnused();
};
