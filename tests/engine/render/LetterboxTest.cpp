// The game view sits letterboxed in a window of another shape.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "flixel/FlxGame.h"

namespace {

class Letterbox : public RenderScene {
protected:
    void SetUp() override { start(true, 32, 16); }
};

TEST_F(Letterbox, WiderWindowCentresTheScaledView) {
    FlxG::camera->bgColor = 0xFFFF0000;
    driver->resize(128, 32);  // scale 2, 32-pixel bars left and right
    driver->step();
    EXPECT_EQ(FlxG::game->viewScale(), 2);
    EXPECT_EQ(FlxG::game->viewX(), 32);
    auto window = FlxG::game->captureWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->width(), 128);
    EXPECT_TRUE(colorNear(window->getPixel32(31, 10), 0xFF000000));
    EXPECT_TRUE(colorNear(window->getPixel32(32, 10), 0xFFFF0000));
    EXPECT_TRUE(colorNear(window->getPixel32(95, 31), 0xFFFF0000));
    EXPECT_TRUE(colorNear(window->getPixel32(96, 10), 0xFF000000));
    EXPECT_EQ(FlxG::game->captureFrame()->width(), 32);
}

}  // namespace
