// Receptor arrows: placement, skins, the colour shift while lit, and the
// fall back to "static".
#include <gtest/gtest.h>

#include "ColorSwap.h"
#include "NoteSkinFixture.h"
#include "StrumNote.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"

namespace {

// Gives the name of the running animation, or "" when there is none, so that a check on a strum
// without one fails with a readable text and not on a null pointer.
std::string animName(const Ref<StrumNote>& strum) {
    return strum->animation->curAnim ? strum->animation->curAnim->name : "";
}

TEST_F(NoteSkinTest, PlayerLaneTwoStandsAtItsPlace) {
    auto strum = makeRef<StrumNote>(42, 50, 2, 1);
    // The constructor gets only the base position; this call adds the offsets for lane and side,
    // so x may be checked only after it.
    strum->postAddedToGroup();
    // 224 is two lanes of 112 pixels, and 640 is half the screen, added for player 1 but not for
    // player 0.
    EXPECT_DOUBLE_EQ(strum->x, 956);  // 42 + 224 + 50 + 640
    EXPECT_EQ(strum->ID, 2);
    EXPECT_EQ(animName(strum), "static");
    auto opponent = makeRef<StrumNote>(42, 50, 0, 0);
    opponent->postAddedToGroup();
    EXPECT_DOUBLE_EQ(opponent->x, 92);
    EXPECT_EQ(opponent->scrollFactor->x, 0);
}

TEST_F(NoteSkinTest, ReceptorsNeedATwoCharacterSkin) {
    setChart({{"arrowSkin", "x"}});
    auto strum = makeRef<StrumNote>(0, 0, 0, 0);
    // A one-letter skin name counts as not set, so the default is taken.
    EXPECT_EQ(strum->texture, "NOTE_assets");
    ASSERT_TRUE(strum->frames);
    EXPECT_EQ(strum->frames->parent->key, "shared:assets/shared/images/NOTE_assets.png");
}

TEST_F(NoteSkinTest, LitReceptorsTakeTheLaneShiftAndRestingOnesNone) {
    // Set before the strum is made, at the index of its lane. The units are degrees and percent:
    // 90 / 360 gives 0.25, -50 / 100 gives -0.5 and 20 / 100 gives 0.2.
    ClientPrefs::arrowHSV->set(3, Value(ValueArray::make({90, -50, 20})));
    auto strum = makeRef<StrumNote>(0, 0, 3, 1);
    strum->postAddedToGroup();
    EXPECT_EQ(strum->colorSwap->hue, 0);
    strum->playAnim("confirm", true);
    EXPECT_EQ(animName(strum), "confirm");
    EXPECT_DOUBLE_EQ(strum->colorSwap->hue, 0.25);
    EXPECT_DOUBLE_EQ(strum->colorSwap->saturation, -0.5);
    EXPECT_DOUBLE_EQ(strum->colorSwap->brightness, 0.2);
    // Going back to "static" must clear the shift.
    strum->playAnim("static");
    EXPECT_EQ(strum->colorSwap->hue, 0);
}

TEST_F(NoteSkinTest, ResetAnimReturnsToStaticOnceItRunsOut) {
    auto strum = makeRef<StrumNote>(0, 0, 1, 1);
    strum->postAddedToGroup();
    strum->playAnim("confirm", true);
    // Counted down by update: 0.1 leaves about 0.05, so the arrow stays lit, and the next 0.05
    // uses it up.
    strum->resetAnim = 0.15;
    strum->update(0.1);
    EXPECT_EQ(animName(strum), "confirm");
    strum->update(0.05);
    EXPECT_EQ(animName(strum), "static");
    EXPECT_EQ(strum->resetAnim, 0);

    strum->playAnim("confirm", true);
    // A second of updates with the timer at 0, which means no timer and not one that has run out.
    for (int i = 0; i < 60; ++i) strum->update(1.0 / 60);
    EXPECT_EQ(animName(strum), "confirm") << "no timer: stays lit";
}

TEST_F(NoteSkinTest, TextureReloadsOnlyWhenItChanges) {
    auto strum = makeRef<StrumNote>(0, 0, 2, 0);
    strum->playAnim("pressed", true);
    auto frames = strum->frames;
    // Set through reflection, as a script would. The same name must keep the very same frames
    // object, while a new name replaces it and carries the running animation over.
    Reflect::setProperty(Value(strum), "texture", Value("NOTE_assets"));
    EXPECT_EQ(strum->frames, frames);
    Reflect::setProperty(Value(strum), "texture", Value("HURTNOTE_assets"));
    EXPECT_NE(strum->frames, frames);
    EXPECT_EQ(strum->frames->parent->key, "shared:assets/shared/images/HURTNOTE_assets.png");
    EXPECT_EQ(animName(strum), "pressed");
}

TEST_F(NoteSkinTest, PixelConfirmOfLaneTwoRunsSlower) {
    // Has to be set before the strums are made, as they choose their skin and frame rates on
    // creation.
    PlayState::isPixelStage = true;
    for (int lane = 0; lane < 4; ++lane) {
        auto strum = makeRef<StrumNote>(0, 0, lane, 0);
        auto confirm = strum->animation->getByName("confirm");
        ASSERT_TRUE(confirm);
        EXPECT_EQ(confirm->frameRate(), lane == 2 ? 12 : 24) << lane;
        EXPECT_FALSE(strum->antialiasing);
    }
}

TEST_F(NoteSkinTest, LanesOutsideTheFourGetOnlyColourAnimations) {
    auto strum = makeRef<StrumNote>(0, 0, 5, 0);
    EXPECT_TRUE(strum->animation->exists("green"));
    EXPECT_FALSE(strum->animation->exists("static"));
    EXPECT_FALSE(strum->animation->exists("confirm"));
    // Has no check of its own: it must simply get through without a "static" animation to play.
    strum->postAddedToGroup();
}

}  // namespace
