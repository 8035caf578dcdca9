// Script debug lines on a running play state: stacking on camOther, the
// 35-line bound, fading and leaving the group by themselves.
#include <gtest/gtest.h>

#include <memory>

#include "DebugLuaText.h"
#include "Paths.h"
#include "PlayState.h"
#include "RunningPlayState.h"
#include "TraceCapture.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "core/Reflect.h"
#include "flixel/math/FlxPoint.h"
#include "test/TestDriver.h"

namespace {

class PlayStateDebugLinesTest : public RunningPlayStateTest {
protected:
    std::vector<Ref<DebugLuaText>> lines() const {
        std::vector<Ref<DebugLuaText>> out;
        for (const auto& m : state->luaDebugGroup->members)
            if (m) out.push_back(m);
        return out;
    }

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
    driver->step(30);  // the frame that ends at 6 s
    auto shown = lines();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text(), "new");
    EXPECT_TRUE(old->destroyed());
    // Its hole is closed by the next line.
    state->addTextToDebug("third");
    EXPECT_EQ(state->luaDebugGroup->members.size(), 2u);
    EXPECT_EQ(shown[0]->y, 30);
}

TEST_F(PlayStateDebugLinesTest, ALineStartsWithItsLook) {
    state->addTextToDebug("look");
    Ref<DebugLuaText> line = lines().at(0);
    EXPECT_EQ(line->text(), "look");
    EXPECT_EQ(line->disableTime, 6);
    EXPECT_EQ(line->parentGroup.lock(), state->luaDebugGroup);
    EXPECT_EQ(line->font(), Paths::font("vcr.ttf"));
    EXPECT_EQ(line->size(), 20);
    EXPECT_EQ(line->color() & 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(line->alignment(), "left");
    EXPECT_EQ(line->borderStyle(), FlxTextBorderStyle::OUTLINE);
    EXPECT_EQ(line->borderColor(), 0xFF000000u);
    EXPECT_EQ(line->borderSize(), 1);
    EXPECT_EQ(line->scrollFactor->x, 0);
    EXPECT_EQ(line->scrollFactor->y, 0);
    EXPECT_EQ(line->fieldWidth(), 0);  // the width follows the text
    EXPECT_GT(line->width, 0);
    EXPECT_EQ(line->alpha(), 1);
    // Scripts reach its fields by name.
    EXPECT_EQ(Reflect::getProperty(Value(line), "disableTime"), Value(6));
    Reflect::setProperty(Value(line), "disableTime", Value(0.5));
    driver->step();
    EXPECT_NEAR(line->alpha(), 0.5 - 1.0 / 60, 1e-9);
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
