#pragma once
// A state that runs a function every update, for input and sound tests, and
// a test whose game runs one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "flixel/FlxState.h"
#include "test/TestDriver.h"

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

// The headless game on a probe state, one frame in: onUpdate (when set) runs
// in each of the state's updates.
class ProbeStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::make_unique<TestDriver>([this] {
            return makeRef<ProbeState>([this] {
                if (onUpdate) onUpdate();
            });
        });
        driver->step();
    }
    void TearDown() override { driver.reset(); }

    std::unique_ptr<TestDriver> driver;
    std::function<void()> onUpdate;
};
