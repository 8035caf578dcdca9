#include "flixel/FlxCamera.h"
#include "flixel/FlxSubState.h"

// The overlay's colour covers each of its cameras before it draws.
void FlxSubState::drawBackground() {
    if (!((bgColor >> 24) & 0xFF)) return;
    for (const Ref<FlxCamera>& camera : getCameras())
        if (camera && camera->canDraw()) camera->fill(bgColor);
}
