// Script debug lines on a running play state: stacking on camOther, the
// 35-line bound, fading and leaving the group by themselves.
#include <gtest/gtest.h>

#include <memory>

#include "DebugLuaText.h"
#include "PlayState.h"
#include "TraceCapture.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "test/TestDriver.h"

namespace {

class PlayStateDebugLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        PlayState::resetForTests();
        driver = std::make_unique<TestDriver>([s = state] { return s; });
        driver->step();
    }
    void TearDown() override {
        driver.reset();
        PlayState::resetForTests();
    }

    std::vector<Ref<DebugLuaText>> lines() const {
        std::vector<Ref<DebugLuaText>> out;
        for (const auto& m : state->luaDebugGroup->members)
            if (m) out.push_back(m);
        return out;
    }

    Ref<PlayState> state = makeRef<PlayState>();
    std::unique_ptr<TestDriver> driver;
};

TEST_F(PlayStateDebugLinesTest, CreationMakesTheCamerasAndTheDebugGroup) {
    EXPECT_EQ(PlayState::instance.lock(), state);
    ASSERT_NE(state->camOther, nullptr);
    auto& cameras = FlxG::cameras->list;
    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_EQ(cameras[0], state->camGame);
    EXPECT_EQ(cameras[1], state->camHUD);
    EXPECT_EQ(cameras[2], state->camOther);
    EXPECT_EQ(state->camHUD->bgColor >> 24, 0u);
    EXPECT_EQ(state->camOther->bgColor >> 24, 0u);
    ASSERT_NE(state->luaDebugGroup, nullptr);
    EXPECT_TRUE(state->contains(state->luaDebugGroup));
}

TEST_F(PlayStateDebugLinesTest, The36thLinePushesOutTheOldest) {
    for (int i = 1; i <= 36; ++i) state->addTextToDebug("line " + std::to_string(i));
    auto shown = lines();
    ASSERT_EQ(shown.size(), 35u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i]->text(), "line " + std::to_string(36 - i));
        EXPECT_EQ(shown[i]->x, 10);
        EXPECT_EQ(shown[i]->y, 10 + 20.0 * i);
        EXPECT_EQ(shown[i]->ownCameras(), nullptr);  // drawn with the group's cameras
    }
    EXPECT_EQ(state->luaDebugGroup->getCameras(), std::vector<Ref<FlxCamera>>{state->camOther});
    driver->step();
    EXPECT_EQ(lines().size(), 35u);
}

TEST_F(PlayStateDebugLinesTest, LinesFadeInTheirLastSecondAndLeaveByThemselves) {
    state->addTextToDebug("old");
    driver->step(300);  // 5 s
    Ref<DebugLuaText> old = lines().at(0);
    EXPECT_EQ(old->alpha(), 1);
    driver->step(30);  // 5.5 s
    EXPECT_NEAR(old->alpha(), 0.5, 1e-6);
    // A line added while the older one fades moves it down too.
    state->addTextToDebug("new");
    EXPECT_EQ(old->y, 30);
    EXPECT_EQ(lines().at(0)->text(), "new");
    driver->step(31);  // past 6 s for the old line
    auto shown = lines();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text(), "new");
    EXPECT_TRUE(old->destroyed());
    // Its hole is closed by the next line.
    state->addTextToDebug("third");
    EXPECT_EQ(state->luaDebugGroup->members.size(), 2u);
    EXPECT_EQ(shown[0]->y, 30);
}

TEST_F(PlayStateDebugLinesTest, AFrameLongerThanTheLifeRemovesAFreshLineAtOnce) {
    // The engine caps a frame's time, so the group is given the long frame itself.
    state->addTextToDebug("brief");
    Ref<DebugLuaText> line = lines().at(0);
    state->luaDebugGroup->update(7.0);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(line->alpha(), 1);  // no fading frame
    EXPECT_TRUE(line->destroyed());
}

TEST(PlayStateDebugLinesWithoutCreation, ALineOnAStateThatWasNotCreatedOnlyTraces) {
    TraceCapture trace;
    auto state = makeRef<PlayState>();
    state->addTextToDebug("nowhere to show");
    EXPECT_TRUE(trace.contains("nowhere to show"));
}

}  // namespace
