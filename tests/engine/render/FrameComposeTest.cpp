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
#include "flixel/system/FlxCameraFrontEnd.h"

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

// A camera above the first draws straight into the frame when its layer would
// add nothing (no backdrop of its own, only normal blending, the whole view
// unturned); otherwise through a layer of its own. The picture is the same.
class CameraAbove : public RenderScene {
protected:
    Ref<FlxCamera> hud;
    Ref<FlxSprite> sprite = makeRef<FlxSprite>(12, 6);
    void SetUp() override {
        start(true, 32, 16);
        hud = makeRef<FlxCamera>();
        FlxG::camera->bgColor = 0xFF0000FF;
        FlxG::cameras->add(hud, false);
        sprite->makeGraphic(4, 4, 0xFFFF0000);
        sprite->setAlpha(0.5);
        sprite->setCamera(hud);
        state->add(sprite);
    }
};

TEST_F(CameraAbove, DrawsStraightIntoTheFrameOnlyWhenItsLayerWouldAddNothing) {
    struct Case {
        const char* name;
        void (*change)(FlxCamera&, FlxSprite&);
        int passes;
        int x, y;  // a pixel of the sprite
        std::uint32_t sprite, elsewhere;
    };
    // Half-transparent red over the blue game camera.
    const Case cases[] = {
        {"plain", [](FlxCamera&, FlxSprite&) {}, 1, 13, 7, 0xFF800080, 0xFF0000FF},
        {"zoomed about the centre", [](FlxCamera& c, FlxSprite&) { c.zoom = 2; }, 1, 9, 5, 0xFF800080, 0xFF0000FF},
        {"a backdrop", [](FlxCamera& c, FlxSprite&) { c.bgColor = 0x80FFFFFF; }, 2, 13, 7, 0xFFBF4080, 0xFF8080FF},
        // Added to the layer's transparency, not to the blue below.
        {"added", [](FlxCamera&, FlxSprite& s) { s.blend = BlendMode::ADD; }, 2, 13, 7, 0xFF800080, 0xFF0000FF},
        {"faded", [](FlxCamera& c, FlxSprite&) { c.alpha = 0.5; }, 2, 13, 7, 0xFF4000BF, 0xFF0000FF},
        {"turned", [](FlxCamera& c, FlxSprite&) { c.angle = 180; }, 2, 18, 8, 0xFF800080, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud->bgColor = 0;
        hud->zoom = 1;
        hud->alpha = 1;
        hud->angle = 0;
        sprite->blend = BlendMode::NORMAL;
        c.change(*hud, *sprite);
        driver->step();
        EXPECT_EQ(Renderer::get()->passes(), c.passes);
        auto view = FlxG::game->captureFrame();
        ASSERT_TRUE(view);

        EXPECT_TRUE(colorNear(view->getPixel32(c.x, c.y), c.sprite));
        EXPECT_TRUE(colorNear(view->getPixel32(1, 14), c.elsewhere));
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
