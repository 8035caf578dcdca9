#pragma once
// A state that runs a function every update, for input and sound tests.
#include <functional>

#include "flixel/FlxState.h"

class ProbeState : public FlxState {
public:
    explicit ProbeState(std::function<void()> onUpdate) : onUpdate_(std::move(onUpdate)) {}
    void update(double elapsed) override {
        FlxState::update(elapsed);
        if (onUpdate_) onUpdate_();
    }

private:
    std::function<void()> onUpdate_;
};
