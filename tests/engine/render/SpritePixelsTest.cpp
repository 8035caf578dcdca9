// Sprites drawn through the GL renderer, read back from the composed frame.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxRect.h"

namespace {

// Renders small scenes with GL and samples pixels on both sides of each expected edge or colour
// change. Sprites go into the state, frame() steps the game and captures the picture, and
// colorNear absorbs rounding. The first fixture uses the default 64×48 view over black; the second
// uses a smaller view for an atlas sprite whose animation is advanced by hand between captures.
class SpritePixels : public RenderScene {
protected:
    void SetUp() override { start(true); }
    // Hands the sprite back so creation and adding fit in one line. The graphic may be loaded
    // afterwards, as long as that happens before frame().
    Ref<FlxSprite> add(const Ref<FlxSprite>& sprite) {
        state->add(sprite);
        return sprite;
    }
};

// A box at (10, 8) of 20×10 covers columns 10 to 29 and rows 8 to 17, so column 30, column 9 and
// row 18 must show the background.
TEST_F(SpritePixels, SolidSpriteCoversItsBoxOnTheBackground) {
    auto sprite = add(makeRef<FlxSprite>(10, 8));
    sprite->makeGraphic(20, 10, 0xFFFF0000);
    auto image = frame();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 64);
    EXPECT_TRUE(colorNear(image->getPixel32(10, 8), 0xFFFF0000));
    EXPECT_TRUE(colorNear(image->getPixel32(29, 17), 0xFFFF0000));
    EXPECT_TRUE(colorNear(image->getPixel32(30, 8), 0xFF000000));
    EXPECT_TRUE(colorNear(image->getPixel32(9, 8), 0xFF000000));
    EXPECT_TRUE(colorNear(image->getPixel32(10, 18), 0xFF000000));
}

TEST_F(SpritePixels, TintAlphaFlipAndClipShowInPixels) {
    // Left half red, right half green.
    auto bitmap = makeRef<BitmapData>(8, 4, true, 0xFFFF0000);
    bitmap->fillRect(Rectangle(4, 0, 4, 4), 0xFF00FF00);
    // The four sprites share one bitmap and sit 10 rows apart, so each effect is sampled in its
    // own band: rows 1, 11, 21 and 31.
    auto plain = add(makeRef<FlxSprite>(0, 0));
    plain->loadGraphic(bitmap);
    auto flipped = add(makeRef<FlxSprite>(0, 10));
    flipped->loadGraphic(bitmap);
    flipped->flipX = true;
    auto tinted = add(makeRef<FlxSprite>(0, 20));
    tinted->loadGraphic(bitmap);
    tinted->setColor(0xFF808080);
    tinted->setAlpha(0.5);
    auto clipped = add(makeRef<FlxSprite>(0, 30));
    clipped->loadGraphic(bitmap);
    // Keeps the right half, columns 4 to 7, where it was: x = 1 shows the background and x = 6
    // stays green. The remaining half does not slide to the left.
    clipped->clipRect = FlxRect::get(4, 0, 4, 4);

    auto image = frame();
    ASSERT_TRUE(image);
    EXPECT_TRUE(colorNear(image->getPixel32(1, 1), 0xFFFF0000));
    EXPECT_TRUE(colorNear(image->getPixel32(6, 1), 0xFF00FF00));
    EXPECT_TRUE(colorNear(image->getPixel32(1, 11), 0xFF00FF00));
    EXPECT_TRUE(colorNear(image->getPixel32(6, 11), 0xFFFF0000));
    // 0xFF × 128/255 × 0.5 over black.
    EXPECT_TRUE(colorNear(image->getPixel32(1, 21), 0xFF400000));
    EXPECT_TRUE(colorNear(image->getPixel32(1, 31), 0xFF000000));
    EXPECT_TRUE(colorNear(image->getPixel32(6, 31), 0xFF00FF00));
}

}  // namespace

namespace {

class AtlasPixels : public RenderScene {
protected:
    void SetUp() override { start(true, 32, 16); }
};

TEST_F(AtlasPixels, TurnedSparrowFrameDrawsUprightAndAnimates) {
    // Sheet: a turned 4×2 piece (stored as 2×4: red top half, green bottom)
    // and a plain blue 4×2 piece.
    auto sheetBitmap = makeRef<BitmapData>(6, 4, true, 0);
    // The piece is stored turned clockwise, which puts its upright left half at the top of the
    // sheet. Drawing must turn it back the other way, or red and green would swap sides.
    sheetBitmap->fillRect(Rectangle(0, 0, 2, 2), 0xFFFF0000);
    sheetBitmap->fillRect(Rectangle(0, 2, 2, 2), 0xFF00FF00);
    sheetBitmap->fillRect(Rectangle(2, 0, 4, 2), 0xFF0000FF);
    auto graphic = makeRef<FlxGraphic>("turned-sheet", sheetBitmap);
    const char* xml = R"(<TextureAtlas>
        <SubTexture name="a0000" x="0" y="0" width="2" height="4" rotated="true"/>
        <SubTexture name="a0001" x="2" y="0" width="4" height="2"/>
    </TextureAtlas>)";
    auto sprite = makeRef<FlxSprite>(1, 1);
    // Frames have to be set before addByPrefix, which finds the animation's frames by their names.
    sprite->setFrames(FlxAtlasFrames::fromSparrow(graphic, xml));
    sprite->animation->addByPrefix("a", "a", 10, false);
    sprite->animation->play("a");
    state->add(sprite);
    auto image = frame();
    ASSERT_TRUE(image);
    // Upright 4×2: left half red, right half green.
    EXPECT_TRUE(colorNear(image->getPixel32(1, 1), 0xFFFF0000));
    EXPECT_TRUE(colorNear(image->getPixel32(4, 2), 0xFF00FF00));
    // Upright, the sprite covers columns 1 to 4 and rows 1 to 2. A piece drawn as stored, 2×4,
    // would paint row 3.
    EXPECT_TRUE(colorNear(image->getPixel32(1, 3), 0xFF000000));
    // At 10 frames a second one frame lasts 0.1 s, so this moves on to the blue piece.
    sprite->update(0.1);
    image = frame();
    EXPECT_TRUE(colorNear(image->getPixel32(1, 1), 0xFF0000FF));
    // Runs past the last frame; as the animation does not loop, it ends here instead of returning
    // to red.
    sprite->update(0.1);
    EXPECT_TRUE(sprite->animation->finished());
}

}  // namespace
