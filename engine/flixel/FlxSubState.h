#pragma once
// An overlay above a state; opened with openSubState, closed with close().
#include <functional>

#include "flixel/FlxState.h"

class FlxSubState : public FlxState {
public:
    REFLECTED_CLASS()

    // Colour the overlay fills its cameras with before drawing (ARGB).
    unsigned int bgColor = 0x00000000;
    std::function<void()> openCallback;
    std::function<void()> closeCallback;

    explicit FlxSubState(unsigned int bgColor = 0x00000000) : bgColor(bgColor) {}

    // Closes this overlay only when it is its parent's open overlay;
    // otherwise (destroyed, already closed, not yet opened) does nothing.
    virtual void close();

    Ref<FlxState> parentState() const { return parent_.lock(); }

    // Fills the overlay's cameras with bgColor; called before it draws.
    void drawBackground();

    void destroy() override;

private:
    friend class FlxState;
    WeakRef<FlxState> parent_;
};
