#pragma once
// A headless game whose only state reads a callback each frame, for tests of
// the control sets under simulated keyboard and gamepad input.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "Controls.h"
#include "flixel/FlxState.h"
#include "test/TestDriver.h"

class CallbackState : public FlxState {
public:
    explicit CallbackState(std::function<void()> onUpdate) : onUpdate_(std::move(onUpdate)) {}
    void update(double elapsed) override {
        FlxState::update(elapsed);
        if (onUpdate_) onUpdate_();
    }

private:
    std::function<void()> onUpdate_;
};

class ControlsFixture {
public:
    ControlsFixture() {
        driver = std::make_unique<TestDriver>([this] {
            return makeRef<CallbackState>([this] {
                if (onFrame) onFrame();
            });
        });
        driver->step();
    }

    // The properties of the set that read true in the current frame, each
    // read twice (the second read must agree with the first).
    static std::set<std::string> firing(Controls& controls, bool* consistent = nullptr) {
        std::set<std::string> names;
        for (const auto& spec : Controls::actionTable()) {
            std::string name(spec.property);
            bool first = controls.getProperty(name).value_or(false);
            bool second = controls.getProperty(name).value_or(false);
            if (consistent && first != second) *consistent = false;
            if (first) names.insert(name);
        }
        return names;
    }

    std::unique_ptr<TestDriver> driver;
    std::function<void()> onFrame;
};
