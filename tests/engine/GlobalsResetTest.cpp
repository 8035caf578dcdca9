// FlxG.resetGlobals puts back every engine static a test can change, so one
// test cannot leak its settings into the next.
#include <gtest/gtest.h>

#include <functional>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/util/FlxTimerManager.h"
#include "openfl/display/BitmapData.h"
#include "openfl/utils/Assets.h"

namespace {

// Runs a table of engine statics through the same cycle: reset, check the default, change it,
// check that the change shows, reset, check the default again. Each row carries its own change and
// its own test for the default, so covering another static takes one more row. The rows share
// global state and run in order, which is why every one begins with a reset.
TEST(GlobalsReset, EveryChangedStaticIsPutBack) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> isDefault;
    };
    // Static, so that lambdas without captures can use it and the address given to the scope stays
    // valid for the whole test.
    static std::vector<Ref<FlxCamera>> hud{makeRef<FlxCamera>()};
    // Declared outside the loop so that the scope is still open when resetGlobals runs. Closed any
    // earlier, it would empty the camera stack itself and prove nothing about the reset.
    std::unique_ptr<FlxCamera::InheritScope> openScope;
    const Case cases[] = {
        {"default zoom", [] { FlxCamera::defaultZoom = 3; }, [] { return FlxCamera::defaultZoom == 1; }},
        {"antialiasing", [] { FlxSprite::defaultAntialiasing = true; },
         [] { return !FlxSprite::defaultAntialiasing; }},
        {"persist", [] { FlxGraphic::defaultPersist = true; }, [] { return !FlxGraphic::defaultPersist; }},
        {"skip transition in", [] { FlxTransitionableState::skipNextTransIn = true; },
         [] { return !FlxTransitionableState::skipNextTransIn; }},
        {"skip transition out", [] { FlxTransitionableState::skipNextTransOut = true; },
         [] { return !FlxTransitionableState::skipNextTransOut; }},
        {"asset cache", [] { Assets::cache.setBitmapData("assets/x.png", makeRef<BitmapData>(1, 1)); },
         [] { return !Assets::cache.hasBitmapData("assets/x.png"); }},
        {"camera stack", [&] { openScope = std::make_unique<FlxCamera::InheritScope>(&hud); },
         [] { return FlxCamera::inheritedCameras() == nullptr; }},
        {"default cameras", [] { FlxCamera::defaultCameras = hud; },
         [] { return FlxCamera::defaultCameras.empty(); }},
        {"tween manager", [] { FlxTweenManager::global(); }, [] { return !FlxTweenManager::globalManager; }},
        {"timer manager", [] { FlxTimerManager::global(); }, [] { return !FlxTimerManager::globalManager; }},
        {"framerate", [] { FlxG::setUpdateFramerate(30); }, [] { return FlxG::updateFramerate() == 60; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FlxG::resetGlobals();
        EXPECT_TRUE(k.isDefault()) << "start value";
        k.change();
        // Shows that the change took effect; without this the last check would pass even for a
        // change that did nothing.
        EXPECT_FALSE(k.isDefault());
        FlxG::resetGlobals();
        EXPECT_TRUE(k.isDefault());
    }
    openScope.reset();  // closing a scope after the reset is harmless
    EXPECT_EQ(FlxCamera::inheritedCameras(), nullptr);
}

}  // namespace
