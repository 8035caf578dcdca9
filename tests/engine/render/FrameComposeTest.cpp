// A frame draws the game straight into the window when the view fills it
// unscaled, and scales it in one more draw otherwise; --frames ends a
// windowed run too.
#include <gtest/gtest.h>

#include <memory>

#include "RenderFixture.h"
#include "app/Engine.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "openfl/Stage.h"
#include "openfl/display/Bitmap.h"
#include "platform/headless/HeadlessPlatform.h"
#include "render/Renderer.h"

namespace {

class FrameCompose : public RenderScene {
protected:
    void SetUp() override {
        start(true, 32, 16);
        FlxG::camera->bgColor = 0xFF0000FF;
        auto sprite = makeRef<FlxSprite>(4, 4);
        sprite->makeGraphic(4, 4, 0xFFFF0000);
        state->add(sprite);
        auto overlay = makeRef<Bitmap>(makeRef<BitmapData>(2, 2, true, 0xFF00FF00));
        overlay->x = 20;
        Lib::current->addChild(overlay);
    }
};

TEST_F(FrameCompose, AnUnscaledViewIsDrawnInOnePassAndAScaledOneInTwo) {
    struct Case {
        int windowW, windowH;
        int passes;
        int spriteX, spriteY;  // a sprite pixel in the window
    };
    const Case cases[] = {{32, 16, 1, 5, 5}, {64, 32, 2, 10, 10}, {96, 16, 2, 37, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowW);
        driver->resize(c.windowW, c.windowH);
        driver->step();
        EXPECT_EQ(Renderer::get()->passes(), c.passes);
        auto window = FlxG::game->captureWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->width(), c.windowW);
        EXPECT_TRUE(colorNear(window->getPixel32(c.spriteX, c.spriteY), 0xFFFF0000));
        EXPECT_TRUE(colorNear(window->getPixel32(21, 1), 0xFF00FF00));  // overlay in stage pixels
        auto view = FlxG::game->captureFrame();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->width(), 32);
        EXPECT_TRUE(colorNear(view->getPixel32(5, 5), 0xFFFF0000));
        EXPECT_TRUE(colorNear(view->getPixel32(30, 14), 0xFF0000FF));
        EXPECT_TRUE(colorNear(view->getPixel32(21, 1), 0xFF0000FF));  // no overlay in the game view
    }
}

// The headless clock with a window's frame pacing.
class WindowedClock : public HeadlessPlatform {
public:
    using HeadlessPlatform::HeadlessPlatform;
    bool headless() const override { return false; }
};

class CountingState : public FlxState {
public:
    int* draws;
    explicit CountingState(int* counter) : draws(counter) {}
    void draw() override {
        ++*draws;
        if (*draws >= 50) Engine::requestExit(7);  // the old loop would run on
        FlxState::draw();
    }
};

TEST(WindowedRun, FramesSwitchEndsTheLoop) {
    EngineConfig config = TestDriver::defaultConfig();
    config.headless = false;
    config.frames = 3;
    config.stageWidth = 32;
    config.stageHeight = 16;
    Engine::start(config, std::make_unique<WindowedClock>(32, 16, false));
    int draws = 0;
    auto game = makeRef<FlxGame>(32, 16, [&draws] { return makeRef<CountingState>(&draws); });
    Lib::current->addChild(game);
    EXPECT_EQ(Engine::runLoop(), 0);
    EXPECT_EQ(draws, 3);
    EXPECT_FALSE(Engine::hasPlatform());
}

}  // namespace
