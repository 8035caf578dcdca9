// Cameras: view transform, follow, effects and layer composition.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "core/Trace.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/FlxSubState.h"
#include "flixel/system/FlxCameraFrontEnd.h"

namespace {

// Checks where cameras place objects, how their timed effects run and end, and how several cameras
// share one frame. Tests built on the first fixture drive the global camera directly or through a
// driver step, then read its draw list, scroll or effect values. Those on the second fixture
// compose a frame and read its pixels. The view is 64 × 48, so its centre is (32, 24) and most
// expected numbers follow from that. Effects advance by the seconds handed to update, which lets a
// test place itself exactly inside or past a duration.
class Cameras : public RenderScene {
protected:
    void SetUp() override { start(false); }
};

struct ViewCase {
    double zoom, scrollFactor;
    double expectedX;  // camera pixel of world x = 40 with scroll.x = 10
};

// With zoom 0.5 and factor 1 the corner lands at (40 − 10 − 32) × 0.5 + 32 = 31. With zoom 2 and
// factor 0 the scroll drops out: (40 − 32) × 2 + 32 = 48. Every case differs from the others, so a
// wrong centre or a scroll applied after the zoom shows up.
TEST_F(Cameras, ViewTransformScalesAboutTheCentre) {
    // c = (w − scroll × s − C) × zoom + C with C = 32.
    const ViewCase cases[] = {{1, 1, 30}, {1, 0, 40}, {0.5, 1, 31}, {0.5, 0, 36}, {2, 1, 28}, {2, 0, 48}};
    auto sprite = makeRef<FlxSprite>(40, 0);
    sprite->makeGraphic(2, 2);
    state->add(sprite);
    FlxG::camera->scroll->set(10, 0);
    for (const ViewCase& c : cases) {
        FlxG::camera->zoom = c.zoom;
        sprite->scrollFactor->set(c.scrollFactor, c.scrollFactor);
        driver->step();
        ASSERT_EQ(FlxG::camera->drawList().size(), 1u);
        EXPECT_NEAR(FlxG::camera->drawList()[0].quad[0].x, c.expectedX, 1e-4) << c.zoom << " " << c.scrollFactor;
    }
    // At zoom 0 each point would collapse onto the centre, so the camera has to queue nothing
    // rather than a quad without area.
    FlxG::camera->zoom = 0;
    driver->step();
    EXPECT_TRUE(FlxG::camera->drawList().empty());
}

// Following centres the target's midpoint: a 1 × 1 object at (100, 50) has its middle at (100.5,
// 50.5), and half the view is taken off, giving a scroll of (68.5, 26.5). One short update of
// 1/144 s must reach it in full.
TEST_F(Cameras, LockOnFollowSnapsWithLerpOne) {
    auto target = makeRef<FlxObject>(100, 50, 1, 1);
    FlxG::camera->follow(target);
    FlxG::elapsed = 1.0 / 144;
    FlxG::camera->update(1.0 / 144);
    EXPECT_NEAR(FlxG::camera->scroll->x, 100.5 - 32, 1e-9);
    EXPECT_NEAR(FlxG::camera->scroll->y, 50.5 - 24, 1e-9);
    // Without a target the scroll keeps its last value, even though the object moves to 0 and a
    // whole step runs.
    FlxG::camera->target = nullptr;
    target->x = 0;
    driver->step();
    EXPECT_NEAR(FlxG::camera->scroll->x, 100.5 - 32, 1e-9);
    // Focusing on the view's own centre needs no scroll, so x returns to 0.
    FlxG::camera->focusOn(32, 24);
    EXPECT_EQ(FlxG::camera->scroll->x, 0);
}

TEST_F(Cameras, FadeOutStaysCoveredAndForcedFadeInReplacesIt) {
    auto& camera = *FlxG::camera;
    int done = 0;
    // The callback counts its calls. The two updates add up to 1.1 s, just past the duration of 1,
    // and must fire it once.
    camera.fade(0xFF000000, 1, false, [&] { ++done; });
    camera.update(0.5);
    EXPECT_NEAR(camera.fadeAlpha(), 0.5, 1e-9);
    camera.fade(0xFFFFFFFF, 1, true);  // unforced during a fade: ignored
    camera.update(0.6);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(camera.fadeAlpha(), 1, 1e-9);
    // A finished fade-out keeps its cover however much time passes. Dropping it at the end would
    // show the scene again before a following change of state could hide it.
    camera.update(5);
    EXPECT_NEAR(camera.fadeAlpha(), 1, 1e-9);
    // The last argument forces the call, which replaces the finished cover. A fade-in starts fully
    // covered, so alpha is still 1 until the first update, and 0.02 s then outlasts its 0.01.
    camera.fade(0xFFFFFFFF, 0.01, true, nullptr, true);
    EXPECT_NEAR(camera.fadeAlpha(), 1, 1e-9);
    camera.update(0.02);
    EXPECT_EQ(camera.fadeAlpha(), 0);
}

TEST_F(Cameras, FlashFadesOutAndIgnoresUnforcedCalls) {
    auto& camera = *FlxG::camera;
    int done = 0;
    camera.flash(0xFFFFFFFF, 2, [&] { ++done; });
    camera.update(1);
    EXPECT_NEAR(camera.flashAlpha(), 0.5, 1e-9);
    // Ignored, because the first flash is still running. Had it restarted the effect, 1.1 s of 2
    // would leave alpha near 0.45 instead of 0, and the first callback would not have been reached
    // by its own clock.
    camera.flash(0xFFFF0000, 2);
    camera.update(1.1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(camera.flashAlpha(), 0);
    camera.flash(0x00FFFFFF, 1);
    EXPECT_EQ(camera.flashAlpha(), 0);  // no alpha, nothing shows
}

TEST_F(Cameras, ShakeStaysInsideItsBoundsAndEnds) {
    auto& camera = *FlxG::camera;
    FlxG::random->setInitialSeed(7);
    bool ended = false;
    camera.shake(0.05, 100.0 / 60, [&] { ended = true; });
    double maxX = 0, maxY = 0;
    // Runs 99 of the 100 frames, so every sample is taken while the shake is still on. The later
    // update of two frames passes the end with room for rounding in the summed times.
    for (int i = 0; i < 99; ++i) {
        camera.update(1.0 / 60);
        maxX = std::max(maxX, std::abs(camera.shakeOffsetX()));
        maxY = std::max(maxY, std::abs(camera.shakeOffsetY()));
    }
    EXPECT_LE(maxX, 0.05 * 64);
    EXPECT_LE(maxY, 0.05 * 48);
    // Without this, a shake that never moved would satisfy both upper bounds.
    EXPECT_GT(maxX, 0);
    camera.update(2.0 / 60);
    EXPECT_TRUE(ended);
    EXPECT_EQ(camera.shakeOffsetX(), 0);
}

// A NaN compares false with everything and an infinity is never counted down, so a plain timer
// could run for ever. Each of the three effects must instead log one line, call back once and
// leave nothing visible.
TEST_F(Cameras, ANonFiniteDurationEndsTheEffectAtOnceWithOneLine) {
    auto& camera = *FlxG::camera;
    std::vector<std::string> lines;
    const Log::SinkId sink = Log::addSink([&](const std::string& line) { lines.push_back(line); });
    for (const double duration : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
        SCOPED_TRACE(duration);
        // Cleared for every duration, so the count of 3 means one line per effect and not a
        // running total.
        lines.clear();
        int done = 0;
        camera.flash(0xFFFFFFFF, duration, [&] { ++done; }, true);
        camera.fade(0xFF000000, duration, true, [&] { ++done; }, true);
        camera.shake(0.05, duration, [&] { ++done; }, true);
        EXPECT_EQ(lines.size(), 3u);
        camera.update(1.0 / 60);
        EXPECT_EQ(done, 3);
        EXPECT_EQ(camera.flashAlpha(), 0);
        EXPECT_EQ(camera.fadeAlpha(), 0);
        EXPECT_EQ(camera.shakeOffsetX(), 0);
        // Each is over: an unforced effect starts again.
        camera.flash(0xFFFFFFFF, 1);
        EXPECT_GT(camera.flashAlpha(), 0);
        camera.stopFX();
    }
    // The sink holds a reference to the local vector, so it has to go before the test returns.
    Log::removeSink(sink);
}

TEST_F(Cameras, ShakeDrawsFromTheGameGenerator) {
    auto& camera = *FlxG::camera;
    // Seeds, shakes for five frames and stops, so that both runs begin from the same generator
    // state with no effect left over.
    auto offsets = [&] {
        FlxG::random->setInitialSeed(42);
        camera.shake(0.05, 1);
        std::vector<double> seen;
        for (int i = 0; i < 5; ++i) {
            camera.update(1.0 / 60);
            seen.push_back(camera.shakeOffsetX());
            seen.push_back(camera.shakeOffsetY());
        }
        camera.stopFX();
        return seen;
    };
    std::vector<double> first = offsets();
    EXPECT_NE(FlxG::random->currentSeed(), 42) << "the shake used the game's generator";
    EXPECT_EQ(offsets(), first) << "the same seed shakes the same way";
    // A different seed must give a different first offset, which rules out a shake that ignores
    // the generator's state.
    FlxG::random->setInitialSeed(43);
    camera.shake(0.05, 1);
    camera.update(1.0 / 60);
    EXPECT_NE(camera.shakeOffsetX(), first[0]);
}

// The sprite named late has no camera list and joins after the group got its own, so a list copied
// when the group was set up would miss it. The sprite named own shows that a member's list wins
// over the group's. One entry per camera also proves neither is drawn twice.
TEST_F(Cameras, ObjectsInheritTheirGroupsCamerasAtDrawTime) {
    auto hud = makeRef<FlxCamera>();
    FlxG::cameras->add(hud, false);
    auto group = makeRef<FlxGroup>();
    group->setCameras({hud});
    state->add(group);
    auto late = makeRef<FlxSprite>();
    late->makeGraphic(2, 2);
    group->add(late);
    auto own = makeRef<FlxSprite>();
    own->makeGraphic(2, 2);
    own->setCameras({FlxG::camera});
    group->add(own);
    driver->step();
    ASSERT_EQ(hud->drawList().size(), 1u);
    EXPECT_EQ(hud->drawList()[0].object, late.get());
    ASSERT_EQ(FlxG::camera->drawList().size(), 1u);
    EXPECT_EQ(FlxG::camera->drawList()[0].object, own.get());
}

// The second argument of add makes the extra camera a default one, hence two defaults before the
// reset. Afterwards the global camera, the list and the defaults must agree on one camera, and the
// extra one is destroyed although the test still holds a reference.
TEST_F(Cameras, ResetLeavesOneDefaultCamera) {
    auto extra = makeRef<FlxCamera>();
    FlxG::cameras->add(extra, true);
    EXPECT_EQ(FlxCamera::defaultCameras.size(), 2u);
    FlxG::cameras->reset();
    EXPECT_EQ(FlxG::cameras->list.size(), 1u);
    EXPECT_EQ(FlxCamera::defaultCameras, FlxG::cameras->list);
    EXPECT_EQ(FlxG::camera, FlxG::cameras->list[0]);
    EXPECT_TRUE(extra->destroyed());
}

class CameraPixels : public RenderScene {
protected:
    void SetUp() override { start(true); }
};

// World sprites shift with the scroll: x = 20 − 8 = 12 for the red one, while the green one with
// factor 0 stays at 20. The overlay doubles to 8 × 8 and covers (24, 16) to (31, 23), so the
// samples take its first and last pixel and the first one beyond it.
TEST_F(CameraPixels, TwoCamerasWithZoomAndScrollFactorsComposeInOrder) {
    auto hud = makeRef<FlxCamera>();
    hud->bgColor = 0x00000000;
    hud->zoom = 2;
    FlxG::cameras->add(hud, false);
    FlxG::camera->scroll->set(8, 0);
    FlxG::camera->bgColor = 0xFF0000FF;

    auto world = makeRef<FlxSprite>(20, 10);
    world->makeGraphic(4, 4, 0xFFFF0000);
    state->add(world);
    auto fixed = makeRef<FlxSprite>(20, 10);
    fixed->makeGraphic(4, 4, 0xFF00FF00);
    fixed->scrollFactor->set(0, 0);
    fixed->setCameras({FlxG::camera});
    state->add(fixed);
    auto overlay = makeRef<FlxSprite>(28, 20);  // zoom 2 about (32, 24): lands at (24, 16)
    overlay->makeGraphic(4, 4, 0xFFFFFFFF);
    overlay->setCameras({hud});
    state->add(overlay);

    auto image = frame();
    ASSERT_TRUE(image);
    EXPECT_TRUE(colorNear(image->getPixel32(13, 11), 0xFFFF0000));  // scrolled by 8
    EXPECT_TRUE(colorNear(image->getPixel32(21, 11), 0xFF00FF00));  // scroll factor 0
    EXPECT_TRUE(colorNear(image->getPixel32(24, 16), 0xFFFFFFFF));
    EXPECT_TRUE(colorNear(image->getPixel32(31, 23), 0xFFFFFFFF));
    EXPECT_TRUE(colorNear(image->getPixel32(32, 24), 0xFF0000FF));
    EXPECT_TRUE(colorNear(image->getPixel32(2, 2), 0xFF0000FF));  // the HUD layer is transparent
}

TEST_F(CameraPixels, FadeCoverAndLayerAlphaAndOverlayBackground) {
    FlxG::camera->bgColor = 0xFFFFFFFF;
    FlxG::camera->fade(0xFF000000, 1);
    FlxG::camera->update(0.5);  // about half way: 50 % black over white
    auto image = frame();
    ASSERT_TRUE(image);
    uint32_t mid = image->getPixel32(5, 5);
    // Half black over white gives about 128 in the red channel; the tolerance of 12 leaves room
    // for the time that composing the frame may add to the fade.
    EXPECT_NEAR(static_cast<int>((mid >> 16) & 0xFF), 128, 12);

    // Ends the fade so that the next grey comes from the camera's alpha alone: white at 0.5 over
    // black is 0x80 in each channel.
    FlxG::camera->stopFX();
    FlxG::camera->alpha = 0.5;
    image = frame();
    EXPECT_TRUE(colorNear(image->getPixel32(5, 5), 0xFF808080, 3));

    // Alpha goes back to 1 first; a half-transparent layer would dim the substate's opaque red
    // backdrop.
    FlxG::camera->alpha = 1;
    state->openSubState(makeRef<FlxSubState>(0xFFFF0000));
    image = frame();
    EXPECT_TRUE(colorNear(image->getPixel32(5, 5), 0xFFFF0000));
}

}  // namespace
