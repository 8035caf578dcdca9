#include "flixel/FlxSubState.h"

void FlxSubState::close() {
    if (destroyed()) return;
    Ref<FlxState> parent = parent_.lock();
    if (!parent || parent->subState.get() != this) return;
    parent->closeSubState();
}

void FlxSubState::destroy() {
    if (destroyed()) return;
    openCallback = nullptr;
    closeCallback = nullptr;
    FlxState::destroy();
}
