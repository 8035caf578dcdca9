#pragma once
// A play state run by the headless driver under the real renderer
// (off-screen GL), past its fade-in; capture draws one more frame and
// reads it back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FrameChecks.h"
#include "Paths.h"
#include "PlayState.h"
#include "core/Trace.h"
#include "test/TestDriver.h"

class OffscreenPlayStateTest : public ::testing::Test {
protected:
    // pngDirVariable: the environment variable naming a folder that keeps
    // the captured frames.
    explicit OffscreenPlayStateTest(const char* pngDirVariable) : pngDirVariable_(pngDirVariable) {}

    void SetUp() override {
        Log::setEcho(false);
        Paths::resetForTests();
        PlayState::resetForTests();
        EngineConfig config = TestDriver::defaultConfig();
        config.render = EngineConfig::Render::Offscreen;
        driver = std::make_unique<TestDriver>([s = state] { return s; }, config);
        driver->step(60);  // past the screen's fade-in
    }
    void TearDown() override {
        driver.reset();
        PlayState::resetForTests();
        Paths::resetForTests();
    }

    Ref<BitmapData> capture(const std::string& name) {
        driver->step();
        return frame_checks::capture(pngDirVariable_, name);
    }

    Ref<PlayState> state = makeRef<PlayState>();
    std::unique_ptr<TestDriver> driver;

private:
    const char* pngDirVariable_;
};
