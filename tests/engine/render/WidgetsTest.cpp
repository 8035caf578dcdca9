// Bars, gradients, grids, trails and buttons.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/display/FlxGridOverlay.h"
#include "flixel/addons/effects/FlxTrail.h"
#include "flixel/ui/FlxBar.h"
#include "flixel/ui/FlxButton.h"
#include "flixel/util/FlxGradient.h"
#include "openfl/display/BitmapData.h"

namespace {

// Checks widgets by their pixels, positions and status. The bar and the trail are updated by hand,
// gradients and grids are read straight from their bitmaps, and the button sits in the state and
// is driven by mouse events and whole driver steps.
class Widgets : public RenderScene {
protected:
    void SetUp() override { start(false); }
};

TEST_F(Widgets, BarPercentDivisionsAndFillSide) {
    double health = 1;
    // The range is 0 to 2, so a health of 1 is 50 %. Filled from the right, that covers x 50 to
    // 99, and the two pixels read below lie on either side of the edge.
    FlxBar bar(0, 0, FlxBarFillDirection::RIGHT_TO_LEFT, 100, 4, nullptr, "", 0, 2);
    bar.setValueSource([&] { return health; });
    bar.createFilledBar(0xFFFF0000, 0xFF00FF00);
    bar.update(0);
    EXPECT_EQ(bar.percent(), 50);
    EXPECT_EQ(bar.pixels()->getPixel32(99, 1), 0xFF00FF00u);  // grows from the right
    EXPECT_EQ(bar.pixels()->getPixel32(10, 1), 0xFFFF0000u);
    // Past the maximum of 2: the percent stops at 100 instead of reading 250.
    health = 5;
    bar.update(0);
    EXPECT_EQ(bar.percent(), 100);
    bar.numDivisions = 3;
    health = 1.3;  // 65 % → floor(1.95) / 3
    bar.update(0);
    EXPECT_NEAR(bar.filledFraction(), 1.0 / 3, 1e-12);
    // An empty range has no width to divide by, and the percent is 0.
    bar.setRange(1, 1);
    EXPECT_EQ(bar.percent(), 0);
}

TEST_F(Widgets, GradientRowsInterpolateEveryChannel) {
    auto sprite = FlxGradient::createGradientFlxSprite(2, 5, {0x00000000, 0xFF000000});
    auto pixels = sprite->pixels();
    EXPECT_EQ(pixels->getPixel32(0, 0), 0x00000000u);
    // Row 2 of 5 lies 2/4 of the way down, and half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(pixels->getPixel32(1, 2) >> 24, 128u);
    EXPECT_EQ(pixels->getPixel32(0, 4), 0xFF000000u);
    // With a chunk size of 2, rows 0 and 1 share one colour.
    auto chunky = FlxGradient::createGradientBitmapData(1, 4, {0xFF000000, 0xFFFFFFFF}, 2);
    EXPECT_EQ(chunky->getPixel32(0, 1), chunky->getPixel32(0, 0));
    EXPECT_EQ(FlxGradient::colorAt({0xFF0000FF, 0xFF00FF00, 0xFFFF0000}, 0.5), 0xFF00FF00u);
}

TEST_F(Widgets, GridOverlayAlternatesCells) {
    auto grid = FlxGridOverlay::createGrid(2, 2, 6, 4, true, 0xFF111111, 0xFF222222);
    EXPECT_EQ(grid->getPixel32(0, 0), 0xFF111111u);
    EXPECT_EQ(grid->getPixel32(2, 0), 0xFF222222u);
    // One cell right and one cell down: the two swaps cancel and bring back the first colour.
    EXPECT_EQ(grid->getPixel32(2, 2), 0xFF111111u);
    auto rows = FlxGridOverlay::createGrid(2, 2, 6, 4, false, 0xFF111111, 0xFF222222);
    EXPECT_EQ(rows->getPixel32(0, 2), 0xFF111111u);
    EXPECT_EQ(FlxGridOverlay::create(40, 40)->width, FlxG::width);
}

TEST_F(Widgets, TrailGhostsShowOlderRecordsFainter) {
    auto target = makeRef<FlxSprite>();
    target->makeGraphic(4, 4);
    // Three ghosts, one record every second update, alpha 0.4 falling by 0.1 for each older ghost.
    // The six updates below therefore record at i = 2, 4 and 6, and the middle ghost would have
    // alpha 0.3.
    auto trail = makeRef<FlxTrail>(target, nullptr, 3, 2, 0.4, 0.1);
    for (int i = 1; i <= 6; ++i) {
        target->x = i * 10;
        trail->update(0);
    }
    // Records at x = 60 (newest), 40, 20.
    ASSERT_EQ(trail->members.size(), 3u);
    EXPECT_EQ(trail->members[0]->x, 60);
    EXPECT_EQ(trail->members[2]->x, 20);
    EXPECT_NEAR(trail->members[0]->alpha(), 0.4, 1e-12);
    EXPECT_NEAR(trail->members[2]->alpha(), 0.2, 1e-12);
    trail->resetTrail();
    EXPECT_FALSE(trail->members[0]->exists);
}

TEST_F(Widgets, ButtonClicksOnReleaseOverIt) {
    int clicks = 0;
    auto button = makeRef<FlxButton>(10, 10, "OK", [&] { ++clicks; });
    state->add(button);
    EXPECT_EQ(button->width, 80);
    driver->mouseMove(20, 15);
    // A step has to run between the events, since the button must see the press while the pointer
    // is over it before the release can count as a click.
    driver->step();
    EXPECT_EQ(button->status, FlxButton::HIGHLIGHT);
    driver->mouseButton(0, true);
    driver->step();
    EXPECT_EQ(button->status, FlxButton::PRESSED);
    driver->mouseButton(0, false);
    driver->step();
    EXPECT_EQ(clicks, 1);
    // Pressed over it, released elsewhere: no click.
    driver->mouseButton(0, true);
    driver->step();
    driver->mouseMove(200, 200);
    // The move and the release reach the button in the same step, so the pointer is already
    // outside when the release is handled.
    driver->mouseButton(0, false);
    driver->step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->status, FlxButton::NORMAL);
}

}  // namespace
