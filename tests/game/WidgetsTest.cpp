// The option check box's transitions and follow rule, and the achievement
// pop-up's timeline on the virtual clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <span>

#include "AchievementObject.h"
#include "Achievements.h"
#include "CheckboxThingie.h"
#include "ClientPrefs.h"
#include "Paths.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/util/FlxSave.h"
#include "core/Reflect.h"
#include "core/ScriptError.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "test/TestDriver.h"

namespace {

// Runs each test on an empty FlxState under a TestDriver, with saves in a folder of the test's
// own. The driver is built in SetUp once the paths are reset and saveRoot is set, and it goes
// first in TearDown, before the shared achievement and preference state is put back and the folder
// deleted.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep programs running side by side out of each other's
        // folder. The removal below clears whatever an earlier process with the same id left
        // there.
        root_ = std::filesystem::temp_directory_path() /
                ("widgets-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        Paths::resetForTests();
        EngineConfig config = TestDriver::defaultConfig();
        config.saveRoot = root_.string();
        // The lambda holds its own reference and returns the very object the fixture holds, so
        // tests can add to `state` directly.
        driver = std::make_unique<TestDriver>([s = state] { return s; }, config);
        FlxG::save->bind("tamble", "wickerbell42");
        driver->step();
    }
    void TearDown() override {
        driver.reset();
        Achievements::resetForTests();
        ClientPrefs::resetToDefaults();
        std::filesystem::remove_all(root_);
    }
    // Name of the current animation, or an empty string when none is set, so a comparison fails
    // instead of dereferencing null.
    static std::string anim(const Ref<CheckboxThingie>& box) {
        return box->animation->curAnim ? box->animation->curAnim->name : "";
    }

    std::filesystem::path root_;
    Ref<FlxState> state = makeRef<FlxState>();
    std::unique_ptr<TestDriver> driver;
};

TEST_F(WidgetsTest, CheckBoxStartsOnItsEndStateAndTurnsAround) {
    auto on = makeRef<CheckboxThingie>(0, 0, true);
    state->add(on);
    EXPECT_EQ(anim(on), "checked");
    // The offset belongs to the animation: (3, 12) for checked here, (25, 28) for unchecking
    // further down.
    EXPECT_DOUBLE_EQ(on->offset->x, 3);
    EXPECT_DOUBLE_EQ(on->offset->y, 12);
    EXPECT_TRUE(on->daValue);

    auto box = makeRef<CheckboxThingie>();
    state->add(box);
    EXPECT_EQ(anim(box), "unchecked");
    box->set_daValue(true);
    EXPECT_EQ(anim(box), "checking");
    driver->step(2);
    // Noted so that the repeated set below can be shown not to move the animation.
    int frame = box->animation->curAnim->curFrame();
    box->set_daValue(true);  // already heading there: left alone
    EXPECT_EQ(box->animation->curAnim->curFrame(), frame);
    box->set_daValue(false);  // turned around at once
    EXPECT_EQ(anim(box), "unchecking");
    EXPECT_DOUBLE_EQ(box->offset->x, 25);
    EXPECT_DOUBLE_EQ(box->offset->y, 28);
    // Long enough for the unchecking animation to run out, after which the box rests on unchecked
    // with that animation's own offset.
    driver->step(120);
    EXPECT_EQ(anim(box), "unchecked");
    EXPECT_DOUBLE_EQ(box->offset->y, 2);
    EXPECT_FALSE(box->daValue);
}

TEST_F(WidgetsTest, CheckBoxFollowsItsTracker) {
    auto tracker = makeRef<FlxSprite>(300, 100);
    tracker->setAlpha(0.5);
    auto box = makeRef<CheckboxThingie>();
    box->sprTracker = tracker;
    state->add(box);
    driver->step();
    // The box sits 130 left of its tracker and 30 below it: 300 - 130 = 170 and 100 + 30 = 130. It
    // takes over the tracker's alpha too, and one step is enough for both.
    EXPECT_DOUBLE_EQ(box->x, 170);
    EXPECT_DOUBLE_EQ(box->y, 130);
    EXPECT_DOUBLE_EQ(box->alpha(), 0.5);
}

// The steps add up on the virtual clock: 30 of 1/60 s make 0.5 s, 150 more make 3.0 s and 32 more
// about 3.53 s. The pop-up is fully shown at the first two marks; by the third it has faded out,
// called onFinish and let go of its tween.
TEST_F(WidgetsTest, PopUpTimeline) {
    Achievements::unlockAchievement("week5_nomiss");
    int finished = 0;
    // Made directly: the pop-up fades in and finishes however it is made.
    auto popup = makeRef<AchievementObject>("week5_nomiss");
    popup->onFinish = [&finished] { ++finished; };
    state->add(popup);
    // Saved before anything shows.
    EXPECT_TRUE(FlxG::save->data->get("achievementsMap").asMap()->has("week5_nomiss"));
    EXPECT_DOUBLE_EQ(popup->alpha(), 0);
    // Stops the test here if the count is off, since member 3 is indexed next.
    ASSERT_EQ(popup->members().size(), 4u);
    const Ref<FlxSprite>& icon = popup->members()[3];
    EXPECT_DOUBLE_EQ(icon->x, 70);
    EXPECT_DOUBLE_EQ(icon->y, 60);
    EXPECT_DOUBLE_EQ(icon->width, 100);
    EXPECT_EQ(icon->frameIndex(), 5);

    driver->step(30, 1.0 / 60.0);  // 0.5 s
    EXPECT_NEAR(popup->alpha(), 1, 1e-6);
    driver->step(150, 1.0 / 60.0);  // 3.0 s: still fully shown
    EXPECT_NEAR(popup->alpha(), 1, 1e-6);
    EXPECT_EQ(finished, 0);
    driver->step(32, 1.0 / 60.0);  // 3.5 s and a frame
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(popup->alpha(), 0, 1e-6);
    EXPECT_FALSE(popup->alphaTween);
    // Another second shows that the handler is not called again.
    driver->step(60, 1.0 / 60.0);
    EXPECT_EQ(finished, 1);
}

TEST_F(WidgetsTest, PopUpDrawsOnItsCameraOrTheDefaults) {
    auto own = makeRef<FlxCamera>();
    auto onOwn = makeRef<AchievementObject>("hype", own);
    auto onDefaults = makeRef<AchievementObject>("hype");
    // With an empty default list the second loop would also pass for members that have no camera
    // at all.
    ASSERT_FALSE(FlxCamera::defaultCameras.empty());
    for (const Ref<FlxSprite>& member : onOwn->members())
        EXPECT_EQ(member->getCameras(), std::vector<Ref<FlxCamera>>{own});
    for (const Ref<FlxSprite>& member : onDefaults->members())
        EXPECT_EQ(member->getCameras(), FlxCamera::defaultCameras);
}

TEST_F(WidgetsTest, PopUpFinishHandlerByName) {
    auto popup = makeRef<AchievementObject>("hype");
    state->add(popup);
    const Value v(refCast<Object>(popup));
    EXPECT_TRUE(Reflect::getProperty(v, "onFinish").isNull());
    int calls = 0;
    Reflect::setProperty(v, "onFinish", Value::function([&calls](std::span<const Value>) {
                             ++calls;
                             return Value();
                         }));
    ASSERT_TRUE(Reflect::getProperty(v, "onFinish").isFunction());
    // A number is refused, and the handler set before it stays in place: the count still reaches 1
    // at the end.
    EXPECT_THROW(Reflect::setProperty(v, "onFinish", Value(5)), ScriptError);
    EXPECT_TRUE(Reflect::getProperty(v, "alphaTween").isObject());
    // 240 steps are 4 s, past the end of the fade, so the tween that read as an object above now
    // reads as null.
    driver->step(240, 1.0 / 60.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Reflect::getProperty(v, "alphaTween").isNull());
}

TEST_F(WidgetsTest, PopUpDestroyedWhileShownNeverFinishes) {
    int finished = 0;
    auto popup = AchievementObject::create("hype");
    popup->onFinish = [&finished] { ++finished; };
    state->add(popup);
    driver->step(60, 1.0 / 60.0);
    // At 1 s the pop-up is fully shown, between fade-in and fade-out. It is not removed from the
    // state, yet 4 s more must not bring the handler call.
    popup->destroy();
    driver->step(240, 1.0 / 60.0);
    EXPECT_EQ(finished, 0);
}

// A tag that names no achievement must not stop the pop-up from being made, and its timeline still
// ends in one onFinish call.
TEST_F(WidgetsTest, PopUpForAnUnknownTagStillRunsItsFade) {
    int finished = 0;
    auto popup = AchievementObject::create("no_such_tag");
    popup->onFinish = [&finished] { ++finished; };
    state->add(popup);
    driver->step(240, 1.0 / 60.0);
    EXPECT_EQ(finished, 1);
}

}  // namespace
