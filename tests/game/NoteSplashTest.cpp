// Note splashes: placement at a receptor, sheet reloads, the random variant
// and speed, and the kill once the burst has finished.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ColorSwap.h"
#include "NoteSkinFixture.h"
#include "NoteSplash.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/math/FlxPoint.h"

namespace {

// Places splashes at receptors, swaps their sheets and runs their animation to the end, reading
// the result straight from the sprite. setupNoteSplash restarts a splash each time it is called,
// so one object serves many bursts, and update later kills it. Variant and frame rate are random,
// so a single burst is checked against a range and a long run of bursts against the full set.
TEST_F(NoteSkinTest, SplashSitsAboveAndLeftOfTheReceptor) {
    auto splash = makeRef<NoteSplash>(100, 100, 0);
    splash->setupNoteSplash(100, 50, 3, "", 0.1, 0.2, 0.3);
    // The splash sits 106.4 left of the receptor, which is 0.95 of 112, and a full 112 above it:
    // 100 - 106.4 = -6.4 and 50 - 112 = -62.
    EXPECT_NEAR(splash->x, -6.4, 1e-9);
    EXPECT_NEAR(splash->y, -62, 1e-9);
    EXPECT_EQ(splash->offset->x, 10);
    EXPECT_EQ(splash->offset->y, 10);
    EXPECT_DOUBLE_EQ(splash->alpha(), 0.6);
    EXPECT_DOUBLE_EQ(splash->colorSwap->brightness, 0.3);
    ASSERT_TRUE(splash->animation->curAnim);
    std::string name = splash->animation->curAnim->name;
    EXPECT_TRUE(name == "note3-1" || name == "note3-2") << name;
    double rate = splash->animation->curAnim->frameRate();
    EXPECT_GE(rate, 22);
    EXPECT_LE(rate, 26);

    // Over many bursts every variant and every rate from 22 to 26 turns up.
    std::set<std::string> variants;
    std::set<double> rates;
    // With even draws, the chance that 200 bursts miss one of the five rates is far below one in a
    // billion, so the exact comparison of the sets is stable.
    for (int i = 0; i < 200; ++i) {
        splash->setupNoteSplash(100, 50, 3);
        variants.insert(splash->animation->curAnim->name);
        rates.insert(splash->animation->curAnim->frameRate());
    }
    EXPECT_EQ(variants, (std::set<std::string>{"note3-1", "note3-2"}));
    EXPECT_EQ(rates, (std::set<double>{22, 23, 24, 25, 26}));
}

TEST_F(NoteSkinTest, SplashLoadsASheetOnlyWhenItChanges) {
    // An empty skin name in the chart has to count as no skin and lead to the default sheet.
    setChart({{"splashSkin", ""}});
    auto splash = makeRef<NoteSplash>();
    EXPECT_EQ(splash->textureLoaded, "noteSplashes");
    auto frames = splash->frames;
    splash->setupNoteSplash(0, 0, 1);
    // Compares object identity: the same frames object means that the sheet was not loaded again.
    EXPECT_EQ(splash->frames, frames);
    splash->setupNoteSplash(0, 0, 1, "HURTnoteSplashes");
    EXPECT_EQ(splash->textureLoaded, "HURTnoteSplashes");
    EXPECT_EQ(splash->frames->parent->key, "shared:assets/shared/images/HURTnoteSplashes.png");
    EXPECT_TRUE(splash->animation->exists("note1-2"));
    // Without a texture argument the splash returns to the chart's choice and does not keep the
    // last sheet used.
    splash->setupNoteSplash(0, 0, 1);
    EXPECT_EQ(splash->textureLoaded, "noteSplashes");
}

TEST_F(NoteSkinTest, SplashKillsItselfTheUpdateAfterItFinished) {
    auto splash = makeRef<NoteSplash>(0, 0, 2);
    ASSERT_TRUE(splash->animation->curAnim);
    // Caps the loop at 100 updates, so an animation that never ends fails the assertion below and
    // does not hang the run.
    int guard = 0;
    while (!splash->animation->curAnim->finished && guard++ < 100) splash->update(1.0 / 60);
    ASSERT_TRUE(splash->animation->curAnim->finished);
    EXPECT_TRUE(splash->alive) << "drawn for one more frame";
    splash->update(1.0 / 60);
    EXPECT_FALSE(splash->alive);
    // Reused from the pool.
    splash->revive();
    // Starting a new burst must also clear the finished flag, or the next update would kill the
    // revived splash at once.
    splash->setupNoteSplash(0, 0, 0);
    EXPECT_FALSE(splash->animation->curAnim->finished);
}

}  // namespace
