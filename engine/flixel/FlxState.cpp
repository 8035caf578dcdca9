/*
 * Runs a state together with its overlay. Opening and closing just store a request, which
 * resetSubState applies at the start of the next tryUpdate, so the overlay is not swapped while
 * members are updating. An overlay is itself a state, so updating and drawing recurse through
 * nested overlays.
 */
#include "flixel/FlxState.h"

#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "flixel/FlxSubState.h"

REFLECT_CLASS(FlxState, EngineClass::State, FlxGroupBase) {
    c.unlisted();
    c.field("persistentUpdate", &FlxState::persistentUpdate);
    c.field("persistentDraw", &FlxState::persistentDraw);
    c.field("destroySubStates", &FlxState::destroySubStates);
    c.readOnly("subState", &FlxState::subState);
    c.method("openSubState", &FlxState::openSubState);
    c.method("closeSubState", &FlxState::closeSubState);
}

void FlxState::openSubState(const Ref<FlxSubState>& sub) {
    requestedSubState_ = sub;
    requestPending_ = true;
}

void FlxState::closeSubState() {
    requestedSubState_ = nullptr;
    // The flag is what tells a request to close from no request, as both leave the pointer null.
    requestPending_ = true;
}

void FlxState::resetSubState() {
    if (!requestPending_) return;
    // Cleared before the callbacks run, so a request made inside one survives until the next
    // tryUpdate.
    requestPending_ = false;
    Ref<FlxSubState> next = std::move(requestedSubState_);
    requestedSubState_ = nullptr;

    if (subState && subState != next) {
        Ref<FlxSubState> old = subState;
        subState = nullptr;
        if (old->closeCallback) {
            // Runs a copy, since the callback may clear or replace closeCallback, as destroy()
            // does. parent_ is still set at this point.
            auto callback = old->closeCallback;
            callback();
        }
        old->parent_.reset();
        if (destroySubStates) old->destroy();
    }
    if (!next || next->destroyed()) {
        subState = nullptr;
        return;
    }
    if (subState == next) return;
    subState = next;
    next->parent_ = weakSelf<FlxState>();
    next->ensureCreated();
    if (next->openCallback) {
        auto callback = next->openCallback;
        callback();
    }
}

void FlxState::ensureCreated() {
    if (created_) return;
    // Set first, so a nested call cannot run create() twice.
    created_ = true;
    create();
}

void FlxState::tryUpdate(double elapsed) {
    if (destroyed()) return;
    resetSubState();
    if (persistentUpdate || !subState) update(elapsed);
    // The update may have closed or replaced the overlay; read it again.
    if (Ref<FlxSubState> sub = subState) sub->tryUpdate(elapsed);
}

void FlxState::draw() {
    if (destroyed()) return;
    if (persistentDraw || !subState) FlxTypedGroup<FlxBasic>::draw();
    if (Ref<FlxSubState> sub = subState) {
        sub->drawBackground();
        sub->draw();
    }
}

void FlxState::destroy() {
    if (destroyed()) return;
    if (Ref<FlxSubState> sub = subState) {
        // This path does not run closeCallback, and it destroys the overlay even when
        // destroySubStates is false.
        subState = nullptr;
        sub->parent_.reset();
        sub->destroy();
    }
    requestedSubState_ = nullptr;
    requestPending_ = false;
    FlxTypedGroup<FlxBasic>::destroy();
}
