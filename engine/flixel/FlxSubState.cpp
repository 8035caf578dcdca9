/*
 * Closing goes through the parent, which applies the request in its next tryUpdate; destroy()
 * drops both callbacks first, so whatever they captured is released.
 */
#include "flixel/FlxSubState.h"

#include "core/ClassBuilder.h"
#include "core/Reflect.h"

REFLECT_CLASS(FlxSubState, EngineClass::SubState, FlxState) {
    c.unlisted();
    c.field("bgColor", &FlxSubState::bgColor);
    c.method("close", &FlxSubState::close);
}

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
