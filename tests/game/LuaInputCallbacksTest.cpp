// The keys and the mouse as scripts read them on a running song: real key
// presses and mouse buttons injected through the engine, read by a script
// in each frame's "onUpdate" (just down, held, just up), and the mouse's
// position for a camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientPrefs.h"
#include "Controls.h"
#include "KeyboardScheme.h"
#include "PlayerSettings.h"
#include "ScriptedSongFixture.h"
#include "core/Std.h"
#include "flixel/FlxCamera.h"
#include "core/ValueArray.h"
#include "flixel/input/FlxKey.h"

namespace {

// Each frame, for every name: J (just down), P (held), R (just up) or "-".
// "<nil>" stands for a call without a name.
const char* const kReader = R"(
keyNames = {'left', 'down', 'up', 'right', 'accept', 'back', 'pause', 'reset', 'space',
            'Left', 'SPACE', 'ACCEPT', 'enter', ' left', '<nil>'}
buttonNames = {'left', 'middle', 'right', 'Middle', 'RIGHT', '', '<nil>'}
keys = {}
buttons = {}
local function flags(a, b, c, name)
  if name == '<nil>' then name = nil end
  return (a(name) and 'J' or '-') .. (b(name) and 'P' or '-') .. (c(name) and 'R' or '-')
end
function onUpdate()
  for _, n in ipairs(keyNames) do keys[n] = flags(keyJustPressed, keyPressed, keyReleased, n) end
  for _, n in ipairs(buttonNames) do buttons[n] = flags(mouseClicked, mousePressed, mouseReleased, n) end
end
function key(n) return keys[n] end
function button(n) return buttons[n] end
)";

class LuaInputCallbacksTest : public ScriptedSongFixture {
protected:
    void SetUp() override {
        ScriptedSongFixture::SetUp();
        ClientPrefs::noReset = true;  // R only reads as the reset action
        script("reader", kReader);
        playWithProbe();
        reader = host("reader");
        ASSERT_TRUE(reader && reader->lua);
        state->canPause = false;  // ENTER and ESCAPE only read as the pause action
        frames(1);
    }
    std::string key(const std::string& name) const { return reader->call("key", {Value(name)}).toString(); }
    std::string button(const std::string& name) const {
        return reader->call("button", {Value(name)}).toString();
    }

    Ref<TambleLua> reader;
};

TEST_F(LuaInputCallbacksTest, EachKeyNameFollowsItsActionOverThePressAndTheRelease) {
    struct Case {
        int code;
        std::vector<std::string> names;
        // What each name reads in the frame of the press, while held, in
        // the frame of the release, and after it.
        std::vector<std::string> frames;
    };
    const std::vector<std::string> note = {"JP-", "-P-", "--R", "---"};
    const std::vector<std::string> menu = {"J--", "---", "---", "---"};
    const std::vector<std::string> none = {"---", "---", "---", "---"};
    const Case cases[] = {
        {FlxKey::A, {"left"}, note},
        {FlxKey::LEFT, {"left"}, note},
        {FlxKey::S, {"down"}, note},
        {FlxKey::W, {"up"}, note},
        {FlxKey::D, {"right"}, note},
        {FlxKey::ENTER, {"accept", "pause"}, menu},
        {FlxKey::SPACE, {"accept"}, menu},
        {FlxKey::SPACE, {"space"}, note},
        {FlxKey::BACKSPACE, {"back"}, menu},
        {FlxKey::ESCAPE, {"back", "pause"}, menu},
        {FlxKey::R, {"reset"}, menu},
        // Names are exact and lower case; other names read nothing.
        {FlxKey::A, {"Left", " left", "<nil>", "right", "space"}, none},
        {FlxKey::SPACE, {"SPACE", "ACCEPT", "enter"}, none},
        {FlxKey::Z, {"left", "accept", "space"}, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.code));
        std::vector<std::vector<std::string>> seen(c.names.size());
        auto record = [&] {
            for (std::size_t i = 0; i < c.names.size(); ++i) seen[i].push_back(key(c.names[i]));
        };
        driver->keyDown(c.code);
        frames(1);
        record();
        frames(1);
        record();
        driver->keyUp(c.code);
        frames(1);
        record();
        frames(1);
        record();
        for (std::size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(seen[i], c.frames) << c.names[i];
    }
}

TEST_F(LuaInputCallbacksTest, TheSpaceKeyIsReadWhateverTheBindingsSay) {
    // Rebound: the note keys are no longer on A, space moves to the left note.
    ClientPrefs::keyBinds->set(Value("note_left"), Value(ValueArray::make({Value(FlxKey::SPACE), Value(-1)})));
    ClientPrefs::keyBinds->set(Value("accept"), Value(ValueArray::make({Value(FlxKey::ENTER), Value(-1)})));
    PlayerSettings::player1->controls->setKeyboardScheme(KeyboardScheme::Solo, true);
    driver->keyDown(FlxKey::SPACE);
    frames(1);
    EXPECT_EQ(key("space"), "JP-");
    EXPECT_EQ(key("left"), "JP-");
    EXPECT_EQ(key("accept"), "---");
    driver->keyUp(FlxKey::SPACE);
    frames(1);
    EXPECT_EQ(key("space"), "--R");
}

TEST_F(LuaInputCallbacksTest, MouseButtonNamesSelectTheMiddleAndRightButtonsExactly) {
    struct Case {
        int button;
        std::vector<std::string> reading;  // the names that read this button
        std::vector<std::string> idle;     // and those that do not
    };
    const Case cases[] = {
        {0, {"left", "Middle", "RIGHT", "", "<nil>"}, {"middle", "right"}},
        {1, {"middle"}, {"left", "Middle", "right", "<nil>"}},
        {2, {"right"}, {"left", "middle", "RIGHT", "<nil>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        driver->mouseButton(c.button, true);
        frames(1);
        for (const auto& name : c.reading) EXPECT_EQ(button(name), "JP-") << name;
        for (const auto& name : c.idle) EXPECT_EQ(button(name), "---") << name;
        frames(1);
        for (const auto& name : c.reading) EXPECT_EQ(button(name), "-P-") << name;
        driver->mouseButton(c.button, false);
        frames(1);
        for (const auto& name : c.reading) EXPECT_EQ(button(name), "--R") << name;
        for (const auto& name : c.idle) EXPECT_EQ(button(name), "---") << name;
        frames(1);
        for (const auto& name : c.reading) EXPECT_EQ(button(name), "---") << name;
    }
}

TEST_F(LuaInputCallbacksTest, TheMousePositionIsReadForTheNamedCamera) {
    driver->mouseMove(300, 200);
    frames(1);
    // The HUD and the topmost camera are unzoomed; the game camera zooms
    // about the view's centre.
    for (const char* name : {"hud", "camHUD", "other", "camother"}) {
        EXPECT_DOUBLE_EQ(call("getMouseX", {Value(name)}).toFloat(), 300) << name;
        EXPECT_DOUBLE_EQ(call("getMouseY", {Value(name)}).toFloat(), 200) << name;
    }
    const double zoom = state->camGame->zoom;
    ASSERT_NE(zoom, 1);
    for (const Value& name : {Value("game"), Value(), Value(" hud")}) {
        EXPECT_DOUBLE_EQ(call("getMouseX", {name}).toFloat(), (300 - 640) / zoom + 640) << Std::string(name);
        EXPECT_DOUBLE_EQ(call("getMouseY", {name}).toFloat(), (200 - 360) / zoom + 360) << Std::string(name);
    }
}

}  // namespace
