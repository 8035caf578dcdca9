// What a player sees of two script callbacks, drawn by the real renderer on
// a content-pack song: "setCharacterX" moves the player's character with
// its group, and "cameraFlash" on the HUD camera covers the screen in opaque
// white for half a second (with the "0x" prefix the white has alpha 0 and
// nothing shows). Set SCRIPT_CHARACTER_PNG_DIR to keep the captured frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <optional>
#include <string>

#include "FrameChecks.h"
#include "Boyfriend.h"
#include "Character.h"
#include "ScriptedSongFixture.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/util/FlxTimer.h"
#include "openfl/display/BitmapData.h"

namespace {

class ScriptCharacterRenderTest : public ScriptedSongFixture {
protected:
    void SetUp() override {
        ScriptedSongFixture::SetUp();
        EngineConfig config = TestDriver::defaultConfig();
        config.render = EngineConfig::Render::Offscreen;
        playWithProbe("monster", config);
        frames(50);  // past the screen's fade-in
    }
    Ref<BitmapData> capture(const std::string& name) {
        frames(1);
        return frame_checks::capture("SCRIPT_CHARACTER_PNG_DIR", name);
    }
    static std::uint32_t rgb(const BitmapData& image, int x, int y) { return image.getPixel(x, y) & 0xFFFFFF; }
    static bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
        for (int shift : {0, 8, 16}) {
            int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
            if (std::abs(ca - cb) > tolerance) return false;
        }
        return true;
    }
    // The leftmost column of the row band that differs from the frame's
    // top-left colour (the background once everything else is hidden).
    static std::optional<int> leftEdge(const BitmapData& image) {
        const std::uint32_t background = rgb(image, 0, 0);
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); y += 2)
                if (!near(rgb(image, x, y), background, 8)) return x;
        return std::nullopt;
    }
    // Everything but the player's character out of sight, the camera still.
    void onlyThePlayer() {
        for (const auto& member : state->members.snapshot())
            if (member && member != state->boyfriendGroup) member->visible = false;
        state->boyfriend->active = false;  // one frame of one pose
        state->camGame->follow(nullptr);
        state->camZooming = false;
        if (state->startTimer) state->startTimer->cancel();  // no countdown dances
    }
};

TEST_F(ScriptCharacterRenderTest, SetCharacterXMovesThePlayerWithItsGroup) {
    onlyThePlayer();
    Ref<BitmapData> before = capture("character-before");
    ASSERT_NE(before, nullptr);
    std::optional<int> from = leftEdge(*before);
    ASSERT_TRUE(from);
    const double x = call("getCharacterX", {Value("bf")}).toFloat();
    call("setCharacterX", {Value("bf"), Value(x - 150)});
    Ref<BitmapData> after = capture("character-after");
    std::optional<int> to = leftEdge(*after);
    ASSERT_TRUE(to);
    const double shift = 150 * state->camGame->zoom;
    EXPECT_NEAR(*from - *to, shift, 2);
}

TEST_F(ScriptCharacterRenderTest, AFlashOnTheHudIsOpaqueWhiteForHalfASecond) {
    onlyThePlayer();
    const int cx = FlxG::width / 2, cy = FlxG::height / 2;
    Ref<BitmapData> plain = capture("flash-none");
    ASSERT_NE(plain, nullptr);
    ASSERT_FALSE(near(rgb(*plain, cx, cy), 0xFFFFFF, 30));
    call("cameraFlash", {Value("hud"), Value("FFFFFF"), Value(0.5)});
    Ref<BitmapData> flash = capture("flash-start");
    for (int x : {10, cx, FlxG::width - 10})
        for (int y : {10, cy, FlxG::height - 10}) EXPECT_TRUE(near(rgb(*flash, x, y), 0xFFFFFF, 12)) << x << "," << y;
    frames(30);
    Ref<BitmapData> over = capture("flash-over");
    EXPECT_FALSE(near(rgb(*over, cx, cy), 0xFFFFFF, 30));
    // With the prefix the same six digits are white with alpha 0.
    call("cameraFlash", {Value("hud"), Value("0xFFFFFF"), Value(0.5), Value(true)});
    Ref<BitmapData> clear = capture("flash-clear");
    EXPECT_TRUE(near(rgb(*clear, cx, cy), rgb(*over, cx, cy), 30));
}

}  // namespace
