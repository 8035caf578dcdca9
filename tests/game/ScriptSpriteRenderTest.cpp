// Script sprites and a restyled script text drawn by the real renderer on a
// play state, all made through the script callbacks: behind and in front of
// a character group, opaque and fully transparent rectangles, an "add"
// blend, a centred sprite, and a text with its size, colour, border and
// alignment changed. Everything stands on the HUD camera, so the game
// camera's own moves cannot shift it. Set SCRIPT_SPRITE_PNG_DIR to keep the
// captured frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "Boyfriend.h"
#include "Character.h"
#include "ModchartSprite.h"
#include "OffscreenPlayStateTest.h"
#include "Paths.h"
#include "PlayState.h"
#include "RunningPlayState.h"
#include "TambleLua.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/util/FlxTimer.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

namespace {

const char* const kScript = R"(
function sprite(tag, x, y, w, h, colour, front)
  makeLuaSprite(tag, '', x, y)
  makeGraphic(tag, w, h, colour)
  setObjectCamera(tag, 'hud')
  addLuaSprite(tag, front)
end
function build()
  sprite('under', 150, 150, 100, 100, 'FF0000', false)
  sprite('over', 110, 110, 30, 30, '0000FF', true)
  sprite('opaque', 400, 100, 50, 50, 'FF0000', true)
  sprite('clear', 500, 100, 50, 50, '0xFF0000', true)
  sprite('base', 600, 100, 100, 100, '404040', true)
  sprite('light', 620, 120, 40, 40, '404040', true)
  setBlendMode('light', 'add')
  sprite('middle', 0, 0, 20, 20, 'FFFF00', true)
  screenCenter('middle')
  makeLuaText('label', 'HELLO', 400, 800, 500)
  setTextSize('label', 40)
  setTextColor('label', '00FFFF')
  setTextBorder('label', 3, 'FF00FF')
  setTextAlignment('label', 'right')
  addLuaText('label')
end
)";

class ScriptSpriteRenderTest : public OffscreenPlayStateTest {
protected:
    ScriptSpriteRenderTest() : OffscreenPlayStateTest("SCRIPT_SPRITE_PNG_DIR") {}

    void SetUp() override {
        OffscreenPlayStateTest::SetUp();
        // Creation built a song's scene: this frame shows only what the test
        // adds (the character groups stay, emptied of their characters).
        const std::vector<Ref<FlxBasic>> groups{state->gfGroup, state->dadGroup, state->boyfriendGroup};
        for (const auto& member : state->members.snapshot())
            if (member && std::find(groups.begin(), groups.end(), member) == groups.end()) member->visible = false;
        for (const Ref<Character>& c : {state->gf, state->dad, Ref<Character>(state->boyfriend)})
            if (c) c->visible = false;
        for (const auto& group : {state->gfGroup, state->dadGroup, state->boyfriendGroup})
            if (group) group->setPosition(0, 0);
        if (state->startTimer) state->startTimer->cancel();
    }
    void TearDown() override {
        host.reset();
        OffscreenPlayStateTest::TearDown();
    }

    // Colour channels of the pixel, without alpha.
    static std::uint32_t rgb(const BitmapData& image, int x, int y) { return image.getPixel(x, y) & 0xFFFFFF; }
    static bool near(std::uint32_t a, std::uint32_t b, int tolerance = 6) {
        for (int shift : {0, 8, 16}) {
            int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
            if (std::abs(ca - cb) > tolerance) return false;
        }
        return true;
    }
    static int count(const BitmapData& image, int x0, int y0, int x1, int y1, std::uint32_t colour) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (near(rgb(image, x, y), colour, 40)) ++n;
        return n;
    }

    std::unique_ptr<TambleLua> host;
};

TEST_F(ScriptSpriteRenderTest, SpritesAndATextMadeByAScript) {
    // A character group with a green body at (100, 100), 100 pixels square.
    for (auto* group : {&state->gfGroup, &state->dadGroup, &state->boyfriendGroup}) {
        if (*group) continue;
        *group = makeRef<FlxSpriteGroup>();
        state->add(*group);
    }
    auto body = makeRef<FlxSprite>(100, 100);
    body->makeGraphic(100, 100, 0xFF00FF00);
    body->setCameras({state->camHUD});
    state->boyfriendGroup->add(body);
    ASSERT_TRUE(state->contains(state->boyfriendGroup));

    host = loadTestScript("render", kScript);
    ASSERT_NE(host->lua, nullptr);
    host->call("build", {});

    Ref<BitmapData> frame = capture("script-sprites");
    ASSERT_NE(frame, nullptr);
    const std::uint32_t background = rgb(*frame, 450 + 100, 300);  // nothing drawn there
    EXPECT_TRUE(near(rgb(*frame, 175, 175), 0x00FF00));   // the character over the sprite behind it
    EXPECT_TRUE(near(rgb(*frame, 225, 225), 0xFF0000));   // the part of it the character leaves free
    EXPECT_TRUE(near(rgb(*frame, 125, 125), 0x0000FF));   // the sprite in front over the character
    EXPECT_TRUE(near(rgb(*frame, 425, 125), 0xFF0000));   // opaque red
    EXPECT_TRUE(near(rgb(*frame, 525, 125), background)); // "0x" + six digits: alpha 0
    EXPECT_TRUE(near(rgb(*frame, 610, 110), 0x404040));   // the base alone
    EXPECT_TRUE(near(rgb(*frame, 640, 140), 0x808080));   // added over it: brighter
    EXPECT_TRUE(near(rgb(*frame, FlxG::width / 2, FlxG::height / 2), 0xFFFF00));  // centred
    EXPECT_FALSE(near(rgb(*frame, FlxG::width / 2 - 15, FlxG::height / 2), 0xFFFF00));
    // The text: cyan glyphs with a magenta border, at the right of its 400 pixels.
    EXPECT_GT(count(*frame, 1000, 495, 1200, 560, 0x00FFFF), 50);
    EXPECT_GT(count(*frame, 1000, 495, 1200, 560, 0xFF00FF), 50);
    EXPECT_EQ(count(*frame, 800, 495, 950, 560, 0x00FFFF), 0);
}

}  // namespace

namespace {

const char* const kTweenScript = R"(
function build()
  makeLuaSprite('box', '', 100, 400)
  makeGraphic('box', 60, 60, 'FFFFFF')
  setObjectCamera('box', 'hud')
  addLuaSprite('box', true)
  doTweenX('slide', 'box', 700, 1, 'linear')
  doTweenColor('tint', 'box', '0000FF', 1, 'linear')
end
)";

// A script sprite slid and tinted by tweens: half-way at half the time,
// then at its end position in its end colour.
TEST_F(ScriptSpriteRenderTest, ASpriteTweenedByAScript) {
    host = loadTestScript("tween", kTweenScript);
    ASSERT_NE(host->lua, nullptr);
    host->call("build", {});
    driver->step(29);
    Ref<BitmapData> halfway = capture("script-tween-halfway");
    ASSERT_NE(halfway, nullptr);
    EXPECT_TRUE(near(rgb(*halfway, 430, 430), 0x8080FF, 10));  // at x 400, half white, half blue
    EXPECT_FALSE(near(rgb(*halfway, 130, 430), 0x8080FF, 40));  // gone from the start
    driver->step(31);
    Ref<BitmapData> end = capture("script-tween-end");
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(near(rgb(*end, 730, 430), 0x0000FF));
    EXPECT_FALSE(near(rgb(*end, 430, 430), 0x8080FF, 40));
}

}  // namespace
