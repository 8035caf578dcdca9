#pragma once
// A tiny game (default 64×48) run by the test driver, either recording draw
// lists only or rendering with a real GL context, plus pixel helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

class RenderScene : public ::testing::Test {
protected:
    std::unique_ptr<TestDriver> driver;
    Ref<FlxState> state = makeRef<FlxState>();

    void start(bool gl, int width = 64, int height = 48) {
        EngineConfig config = TestDriver::defaultConfig();
        config.render = gl ? EngineConfig::Render::Offscreen : EngineConfig::Render::None;
        config.stageWidth = width;
        config.stageHeight = height;
        Ref<FlxState> first = state;
        driver = std::make_unique<TestDriver>([first] { return first; }, config);
        driver->step();
    }
    void TearDown() override { driver.reset(); }

    // Draws one frame (no time passes for the objects' motion beyond one step).
    Ref<BitmapData> frame() {
        driver->step();
        Ref<BitmapData> image = FlxG::game->captureFrame();
        if (image && std::getenv("RENDER_TEST_PNG_DIR")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            image->savePNG(std::string(std::getenv("RENDER_TEST_PNG_DIR")) + "/" + info->test_suite_name() + "." +
                           info->name() + ".png");
        }
        return image;
    }
};

// Per-channel closeness of two ARGB colours.
inline ::testing::AssertionResult colorNear(std::uint32_t actual, std::uint32_t expected, int tolerance = 2) {
    for (int shift : {24, 16, 8, 0}) {
        int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof(text), "got %08X, expected %08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}
