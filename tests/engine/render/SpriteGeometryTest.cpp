// Where a sprite's corners land in the draw list (no GL needed), and the
// sizing calls.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RenderFixture.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/math/FlxRect.h"

namespace {

// Sets up sprites, runs a step where drawing matters, and compares the recorded draw items or the
// sprite's own fields with hand-worked numbers. The table rows each become one test, which applies
// the row to a sprite and the camera, steps the driver and reads the item's quad, where corner 0
// is the image's top-left and corner 2 its bottom-right. The remaining tests cover sizing, colour,
// clipping, motion and overlap. Everything runs without GL, so the draw list is the last stage
// checked.
struct GeometryCase {
    const char* name;
    double scaleX = 1, scaleY = 1;
    // Subtracted from the position: an offset of (2, 1) moves the corner from (5, 7) to (3, 6).
    double offsetX = 0, offsetY = 0;
    // Degrees, clockwise on screen, about the origin at (10, 10). At 90 the top-left corner, (-5,
    // -3) from there, turns to (3, -5) and lands at (13, 5).
    double angle = 0;
    // Corner 0 keeps u 0 but moves to the right edge, x 15: the positions are mirrored, not the
    // texture coordinates.
    bool flipX = false;
    // Scales the camera's scroll before it is subtracted: 5 - 10 × 0.5 = 0. The vertical factor
    // stays 1, so y is 7 - 4 = 3.
    double scrollFactorX = 1;
    double scrollX = 0, scrollY = 0;
    // Applied last, about the camera's centre: at zoom 2, x is 32 + (5 - 32) × 2 = -22 and y is 24
    // + (7 - 24) × 2 = -10.
    double zoom = 1;
    // Expected top-left and bottom-right image corners (camera pixels), and
    // the texture u of the top-left corner.
    float tlX, tlY, brX, brY, tlU;
};

// A 10×6 frame at (5, 7) in a 64×48 camera (centre 32, 24); origin (5, 3).
const GeometryCase CASES[] = {
    {"plain", 1, 1, 0, 0, 0, false, 1, 0, 0, 1, 5, 7, 15, 13, 0},
    {"offset", 1, 1, 2, 1, 0, false, 1, 0, 0, 1, 3, 6, 13, 12, 0},
    {"scaledAboutOrigin", 2, 2, 0, 0, 0, false, 1, 0, 0, 1, 0, 4, 20, 16, 0},
    {"quarterTurnClockwise", 1, 1, 0, 0, 90, false, 1, 0, 0, 1, 13, 5, 7, 15, 0},
    {"flipped", 1, 1, 0, 0, 0, true, 1, 0, 0, 1, 15, 7, 5, 13, 0},
    {"halfScrollFactor", 1, 1, 0, 0, 0, false, 0.5, 10, 4, 1, 0, 3, 10, 9, 0},
    {"zoomAboutCentre", 1, 1, 0, 0, 0, false, 1, 0, 0, 2, -22, -10, -2, 2, 0},
    {"zoomOut", 1, 1, 0, 0, 0, false, 1, 0, 0, 0.5, 18.5, 15.5, 23.5, 18.5, 0},
};

class SpriteGeometry : public RenderScene, public ::testing::WithParamInterface<GeometryCase> {
protected:
    void SetUp() override { start(false); }
};

TEST_P(SpriteGeometry, CornersFollowTheDrawRule) {
    const GeometryCase& c = GetParam();
    auto sprite = makeRef<FlxSprite>(5, 7);
    sprite->makeGraphic(10, 6, 0xFFFFFFFF);
    sprite->scale->set(c.scaleX, c.scaleY);
    sprite->offset->set(c.offsetX, c.offsetY);
    sprite->angle = c.angle;
    sprite->flipX = c.flipX;
    sprite->scrollFactor->set(c.scrollFactorX, 1);
    state->add(sprite);
    FlxG::camera->scroll->set(c.scrollX, c.scrollY);
    FlxG::camera->zoom = c.zoom;
    // The list is filled during the step, so every field of sprite and camera has to be set before
    // it.
    driver->step();

    const DrawList& list = FlxG::camera->drawList();
    ASSERT_EQ(list.size(), 1u);
    const DrawItem& item = list[0];
    EXPECT_EQ(item.object, sprite.get());
    EXPECT_NEAR(item.quad[0].x, c.tlX, 1e-4);
    EXPECT_NEAR(item.quad[0].y, c.tlY, 1e-4);
    EXPECT_NEAR(item.quad[2].x, c.brX, 1e-4);
    EXPECT_NEAR(item.quad[2].y, c.brY, 1e-4);
    EXPECT_NEAR(item.quad[0].u, c.tlU, 1e-6);
    EXPECT_NEAR(item.quad[2].u, 1.0, 1e-6);
}

// The row's name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, SpriteGeometry, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class SpriteFields : public RenderScene {
protected:
    void SetUp() override { start(false); }
};

TEST_F(SpriteFields, GraphicSizeThenHitbox) {
    FlxSprite sprite;
    sprite.makeGraphic(150, 60);
    // With no height given, both axes take the width's ratio, 100 / 150 = 2/3.
    sprite.setGraphicSize(100);
    EXPECT_NEAR(sprite.scale->x, 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(sprite.scale->y, 2.0 / 3.0, 1e-12);
    EXPECT_EQ(sprite.width, 150);  // the hit box waits for updateHitbox
    // The box becomes 150 × 2/3 = 100 by 60 × 2/3 = 40. The offset is half the difference to the
    // frame, (150 - 100) / 2 = 25 and (60 - 40) / 2 = 10, and the origin stays at the frame's
    // centre, 75.
    sprite.updateHitbox();
    EXPECT_NEAR(sprite.width, 100, 1e-9);
    EXPECT_NEAR(sprite.height, 40, 1e-9);
    EXPECT_NEAR(sprite.offset->x, 25, 1e-9);
    EXPECT_NEAR(sprite.offset->y, 10, 1e-9);
    EXPECT_NEAR(sprite.origin->x, 75, 1e-9);

    // A zero width means "follow the height": 30 / 60 = 0.5 on both axes.
    sprite.setGraphicSize(0, 30);
    EXPECT_NEAR(sprite.scale->x, 0.5, 1e-12);
    sprite.setGraphicSize(0, 0);  // nothing
    EXPECT_NEAR(sprite.scale->x, 0.5, 1e-12);
    // With both sizes given, each axis scales on its own and the proportions may change: 300 / 150
    // = 2, 30 / 60 = 0.5.
    sprite.setGraphicSize(300, 30);
    EXPECT_NEAR(sprite.scale->x, 2, 1e-12);
    EXPECT_NEAR(sprite.scale->y, 0.5, 1e-12);
}

TEST_F(SpriteFields, AlphaClampsAndColourIgnoresItsAlphaByte) {
    FlxSprite sprite;
    sprite.setAlpha(1.25);
    EXPECT_EQ(sprite.alpha(), 1);
    sprite.setAlpha(-3);
    EXPECT_EQ(sprite.alpha(), 0);
    // NaN compares false with everything, so a plain range check could let it through; it has to
    // end as 0.
    sprite.setAlpha(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(sprite.alpha(), 0);
    sprite.setColor(0x12345678);
    EXPECT_EQ(sprite.color(), 0xFF345678u);
}

TEST_F(SpriteFields, ColourTransformReachesTheDrawItem) {
    auto sprite = makeRef<FlxSprite>(0, 0);
    sprite->makeGraphic(10, 6);
    state->add(sprite);
    // Returns the item by value, so it stays usable after a later step records the list again.
    auto drawn = [&] {
        driver->step();
        return FlxG::camera->drawList().at(0);
    };
    DrawItem item = drawn();
    EXPECT_EQ(item.red, 1.0f);
    EXPECT_EQ(item.alpha, 1.0f);
    EXPECT_EQ(item.redOffset, 0.0f);
    EXPECT_EQ(item.greenOffset, 0.0f);
    EXPECT_EQ(item.blueOffset, 0.0f);
    EXPECT_EQ(item.alphaOffset, 0.0f);

    // Four multipliers come first, then four offsets, both in the order red, green, blue, alpha.
    // Offsets reach the item in 0 to 255 units, with sign and fraction kept.
    sprite->setColorTransform(1, 0, 1, 0.5, -255, 12.5, 255, -40);
    item = drawn();
    EXPECT_EQ(item.green, 0.0f);
    EXPECT_EQ(item.alpha, 0.5f);
    EXPECT_EQ(item.redOffset, -255.0f);
    EXPECT_EQ(item.greenOffset, 12.5f);
    EXPECT_EQ(item.blueOffset, 255.0f);
    EXPECT_EQ(item.alphaOffset, -40.0f);

    sprite->setColorTransform();
    item = drawn();
    EXPECT_EQ(item.redOffset, 0.0f);
    EXPECT_EQ(item.alphaOffset, 0.0f);
}

// The clip starts 3 pixels down a 6-pixel frame, so v starts at 3 / 6 = 0.5. Position and texture
// are cut together, which keeps the visible part in place and unstretched.
TEST_F(SpriteFields, ClipRectHalvesTheQuadAndItsTexture) {
    auto sprite = makeRef<FlxSprite>(0, 0);
    sprite->makeGraphic(10, 6);
    sprite->clipRect = FlxRect::get(0, 3, 10, 3);
    state->add(sprite);
    driver->step();
    const DrawItem& item = FlxG::camera->drawList().at(0);
    EXPECT_NEAR(item.quad[0].y, 3, 1e-5);
    EXPECT_NEAR(item.quad[2].y, 6, 1e-5);
    EXPECT_NEAR(item.quad[0].v, 0.5, 1e-6);
    EXPECT_NEAR(item.quad[2].v, 1.0, 1e-6);
    EXPECT_TRUE(item.hasClip);
}

TEST_F(SpriteFields, NothingIsRecordedForHiddenOrEmptySprites) {
    auto noFrame = makeRef<FlxSprite>();
    auto invisible = makeRef<FlxSprite>();
    invisible->makeGraphic(4, 4);
    invisible->visible = false;
    auto transparent = makeRef<FlxSprite>();
    transparent->makeGraphic(4, 4);
    transparent->setAlpha(0);
    auto flat = makeRef<FlxSprite>();
    flat->makeGraphic(4, 4);
    // A zero scale on one axis leaves no area, which is reason enough to record nothing.
    flat->scale->set(0, 1);
    for (auto& s : {noFrame, invisible, transparent, flat}) state->add(s);
    driver->step();
    EXPECT_TRUE(FlxG::camera->drawList().empty());
    EXPECT_EQ(noFrame->frameWidth, 0);
    EXPECT_EQ(noFrame->width, 0);
}

TEST_F(SpriteFields, MakeGraphicIsPrivateUnlessKeyed) {
    FlxSprite a, b;
    a.makeGraphic(4, 4, 0xFFFF0000);
    b.makeGraphic(4, 4, 0xFFFF0000);
    EXPECT_NE(a.graphic, b.graphic);
    // The shared key makes both sprites use one graphic, and its use count holds one for each
    // sprite.
    a.makeGraphic(4, 4, 0xFFFF0000, false, "red");
    b.makeGraphic(4, 4, 0xFFFF0000, false, "red");
    EXPECT_EQ(a.graphic, b.graphic);
    EXPECT_EQ(a.graphic->useCount(), 2);
}

// The position moves by the mean of the old and new velocity: vertical speed goes from 0 to 20 ×
// 0.5 = 10, so y gains 5 × 0.5 = 2.5.
TEST_F(SpriteFields, MotionUsesVelocityAndAcceleration) {
    FlxSprite sprite;
    sprite.velocity->set(10, 0);
    sprite.acceleration->set(0, 20);
    sprite.update(0.5);
    EXPECT_NEAR(sprite.x, 5, 1e-9);
    EXPECT_NEAR(sprite.y, 2.5, 1e-9);
    EXPECT_NEAR(sprite.velocity->y, 10, 1e-9);
}

TEST_F(SpriteFields, AccelerationAloneStartsTheMotion) {
    // The velocity is made on first use: one only accelerated starts at rest.
    FlxSprite sprite;
    sprite.acceleration->set(0, 20);
    sprite.update(0.5);
    EXPECT_NEAR(sprite.y, 2.5, 1e-9);
    EXPECT_NEAR(sprite.velocity->y, 10, 1e-9);
    // Speed goes from 10 to 20, mean 15, so this step adds 15 × 0.5 = 7.5 and y reaches 10.
    sprite.update(0.5);
    EXPECT_NEAR(sprite.y, 2.5 + 5 + 2.5, 1e-9);
    // A reset stops it; a still object stays where it is.
    sprite.acceleration->set(0, 0);
    // The acceleration is zeroed first, so staying at (1, 2) depends on reset clearing the speed
    // of 20 left from before.
    sprite.reset(1, 2);
    sprite.update(0.5);
    EXPECT_EQ(sprite.x, 1);
    EXPECT_EQ(sprite.y, 2);
}

// Boxes that only share the edge x = 10 do not overlap, nor does an object overlap itself. A point
// on the left or top edge is inside, one on the right edge is not.
TEST_F(SpriteFields, OverlapIsStrictAndPointIsHalfOpen) {
    auto a = makeRef<FlxObject>(0, 0, 10, 10);
    auto b = makeRef<FlxObject>(10, 0, 10, 10);
    EXPECT_FALSE(a->overlaps(b));
    b->x = 9.5;
    EXPECT_TRUE(a->overlaps(b));
    EXPECT_FALSE(a->overlaps(a));
    EXPECT_TRUE(a->overlapsPoint(0, 0));
    EXPECT_FALSE(a->overlapsPoint(10, 5));
    auto group = makeRef<FlxGroup>();
    group->add(b);
    EXPECT_TRUE(FlxG::overlap(a, group));
    // A killed object remains in the group but no longer counts for overlap.
    b->kill();
    EXPECT_FALSE(FlxG::overlap(a, group));
}

}  // namespace
