// Script sounds and music on a running play state with the headless mixer,
// driven by fixture scripts through the real host: tagged sounds replaced,
// stopped, paused, seeked and faded, their end heard by every script; the
// music's fades and volume (also before there is any music); the older
// music fade names; names that leave the content trees; and nothing heard
// after the song is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OggWriter.h"
#include "PlayState.h"
#include "ScriptEventsFixture.h"
#include "TraceCapture.h"
#include "core/ValueMap.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "openfl/media/Sound.h"

namespace {

constexpr int kRate = 22050;

class LuaSoundCallbacksTest : public ScriptEventsTest {
protected:
    void SetUp() override {
        ScriptEventsTest::SetUp();
        tone("mods/sounds/hit.ogg", 0.25);
        tone("mods/sounds/long.ogg", 3);
        tone("mods/music/tune.ogg", 4);
        tone("outside/evil.ogg", 1);
        script = addScript("first", recorder());
        other = addScript("second", recorder());
    }
    void tone(const std::string& path, double seconds) {
        write(path, "");
        ASSERT_TRUE(writeOggTone((root() / path).string(), 1, kRate, static_cast<int>(seconds * kRate)));
    }

    Ref<FlxSound> sound(const std::string& tag) const {
        return state->modchartSounds->get(Value(tag)).asObject<FlxSound>();
    }
    bool inUse(const std::string& tag) const { return state->modchartSounds->has(Value(tag)); }
    double number(const std::string& callback, std::vector<Value> args) {
        return call(script, callback, std::move(args)).toFloat();
    }
    Ref<FlxSound> music() const { return FlxG::sound->music; }

    Ref<TambleLua> script;
    Ref<TambleLua> other;
};

// The same tag twice: the first sound stops at once without an event; the
// second one's end frees the tag, then every script hears of it.
TEST_F(LuaSoundCallbacksTest, ATaggedSoundEndsWithOneEventForEveryScript) {
    call(script, "playSound", {Value("hit"), Value(1), Value("hit")});
    auto first = sound("hit");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->playing());
    EXPECT_TRUE(first->autoDestroy);
    driver->step(5);
    call(other, "playSound", {Value("hit"), Value(0.5), Value("hit")});
    EXPECT_FALSE(first->playing());
    auto second = sound("hit");
    ASSERT_NE(second, first);
    EXPECT_DOUBLE_EQ(second->volume(), 0.5);
    driver->step(10);
    EXPECT_TRUE(inUse("hit"));
    EXPECT_EQ(heard(script), "");
    driver->step(10);
    EXPECT_FALSE(inUse("hit"));
    EXPECT_EQ(heard(script), "sound hit;");
    EXPECT_EQ(heard(other), "sound hit;");
    driver->step(30);
    EXPECT_EQ(heard(script), "");
}

TEST_F(LuaSoundCallbacksTest, TagsLoseTheirDotsAndUntaggedSoundsAreForgotten) {
    call(script, "playSound", {Value("hit"), Value(1), Value("a.b")});
    EXPECT_TRUE(inUse("ab"));
    EXPECT_FALSE(inUse("a.b"));
    call(script, "stopSound", {Value("a.b")});
    EXPECT_TRUE(sound("ab")->playing());
    for (const Value& untagged : {Value(), Value("")}) call(script, "playSound", {Value("hit"), Value(1), untagged});
    EXPECT_EQ(state->modchartSounds->size(), 1u);
    driver->step(20);
    EXPECT_EQ(heard(other), "sound ab;");
    EXPECT_EQ(state->modchartSounds->size(), 0u);
}

// A one-character tag through every tagged callback; stopping sends nothing
// and frees the tag at once.
TEST_F(LuaSoundCallbacksTest, EveryTaggedCallbackReachesItsSound) {
    call(script, "playSound", {Value("long"), Value(1), Value("x")});
    auto x = sound("x");
    ASSERT_NE(x, nullptr);
    call(script, "setSoundVolume", {Value("x"), Value(0.5)});
    EXPECT_DOUBLE_EQ(number("getSoundVolume", {Value("x")}), 0.5);

    call(script, "pauseSound", {Value("x")});
    EXPECT_TRUE(x->paused());
    call(script, "setSoundTime", {Value("x"), Value(1000)});
    EXPECT_NEAR(number("getSoundTime", {Value("x")}), 1000, 1);
    EXPECT_TRUE(x->paused());
    driver->step(30);
    EXPECT_NEAR(number("getSoundTime", {Value("x")}), 1000, 1);
    call(script, "resumeSound", {Value("x")});
    EXPECT_TRUE(x->playing());
    driver->step(30);
    EXPECT_NEAR(number("getSoundTime", {Value("x")}), 1500, 40);
    // Seeking a playing sound keeps it playing.
    call(script, "setSoundTime", {Value("x"), Value(200)});
    EXPECT_TRUE(x->playing());
    EXPECT_NEAR(number("getSoundTime", {Value("x")}), 200, 40);

    call(script, "soundFadeOut", {Value("x"), Value(1)});
    driver->step(30);
    EXPECT_NEAR(x->volume(), 0.25, 0.02);
    call(script, "soundFadeCancel", {Value("x")});
    const double held = x->volume();
    driver->step(30);
    EXPECT_DOUBLE_EQ(x->volume(), held);
    call(script, "soundFadeIn", {Value("x"), Value(1), Value(0.2), Value(0.8)});
    EXPECT_NEAR(x->volume(), 0.2, 1e-9);
    driver->step(30);
    EXPECT_NEAR(x->volume(), 0.5, 0.02);

    call(script, "stopSound", {Value("x")});
    EXPECT_FALSE(inUse("x"));
    EXPECT_FALSE(x->playing());
    EXPECT_DOUBLE_EQ(number("getSoundVolume", {Value("x")}), 0);
    EXPECT_DOUBLE_EQ(number("getSoundTime", {Value("x")}), 0);
    driver->step(200);
    EXPECT_EQ(heard(script), "");
}

// Tags not in use: every callback does nothing and reads 0.
TEST_F(LuaSoundCallbacksTest, TagsNotInUseDoNothing) {
    for (const char* callback : {"stopSound", "pauseSound", "resumeSound", "soundFadeIn", "soundFadeOut",
                                 "soundFadeCancel", "setSoundVolume", "setSoundTime"})
        call(script, callback, {Value("nobody"), Value(1), Value(0), Value(1)});
    EXPECT_DOUBLE_EQ(number("getSoundVolume", {Value("nobody")}), 0);
    EXPECT_DOUBLE_EQ(number("getSoundTime", {Value("nobody")}), 0);
    EXPECT_EQ(state->modchartSounds->size(), 0u);
}

// The empty tag means the music; before the first music every such call is
// harmless and the volume reads 0.
TEST_F(LuaSoundCallbacksTest, TheEmptyTagMeansTheMusicWhenThereIsOne) {
    FlxG::sound->music = nullptr;
    for (const Value& empty : {Value(), Value("")}) {
        for (const char* callback : {"soundFadeIn", "soundFadeOut", "soundFadeCancel", "setSoundVolume"})
            call(script, callback, {empty, Value(1), Value(0), Value(1)});
        EXPECT_DOUBLE_EQ(number("getSoundVolume", {empty}), 0);
    }
    call(script, "musicFadeIn", {Value(1)});
    call(script, "musicFadeOut", {Value(1)});
    EXPECT_EQ(music(), nullptr);

    call(script, "playMusic", {Value("tune"), Value(0.5), Value(true)});
    ASSERT_NE(music(), nullptr);
    EXPECT_TRUE(music()->playing());
    EXPECT_TRUE(music()->looped());
    EXPECT_DOUBLE_EQ(number("getSoundVolume", {Value("")}), 0.5);
    driver->step(30);
    // The music's time is not read or moved here.
    EXPECT_DOUBLE_EQ(number("getSoundTime", {Value("")}), 0);
    call(script, "setSoundTime", {Value(""), Value(3000)});
    EXPECT_LT(music()->time(), 1000);

    // A fade-in from silence starts the music first.
    music()->pause();
    call(script, "soundFadeIn", {Value(""), Value(2), Value(0), Value(1)});
    EXPECT_TRUE(music()->playing());
    driver->step(60);
    EXPECT_NEAR(number("getSoundVolume", {Value("")}), 0.5, 0.02);
    driver->step(62);
    EXPECT_DOUBLE_EQ(music()->volume(), 1);

    call(script, "soundFadeOut", {Value(""), Value(1)});
    driver->step(30);
    call(script, "soundFadeCancel", {Value("")});
    const double held = music()->volume();
    EXPECT_NEAR(held, 0.5, 0.02);
    driver->step(30);
    EXPECT_DOUBLE_EQ(music()->volume(), held);
    EXPECT_TRUE(music()->playing());
    call(script, "setSoundVolume", {Value(""), Value(0.1)});
    EXPECT_DOUBLE_EQ(music()->volume(), 0.1);

    // Without a looping flag the music plays once.
    call(script, "playMusic", {Value("tune")});
    EXPECT_FALSE(music()->looped());
    EXPECT_DOUBLE_EQ(music()->volume(), 1);
}

// The older names fade the music, then warn (only with both debug globals).
TEST_F(LuaSoundCallbacksTest, TheOlderMusicFadeNamesFadeThenWarn) {
    call(script, "playMusic", {Value("tune"), Value(1), Value(true)});
    auto quiet = addScript("quiet", recorder());
    quiet->set("luaDeprecatedWarnings", Value(false));
    call(quiet, "musicFadeOut", {Value(1)});
    EXPECT_FALSE(shown("musicFadeOut is deprecated! Use soundFadeOut instead."));

    call(script, "musicFadeOut", {Value(1)});
    EXPECT_TRUE(shown("musicFadeOut is deprecated! Use soundFadeOut instead."));
    driver->step(30);
    EXPECT_NEAR(music()->volume(), 0.5, 0.02);

    music()->pause();
    call(script, "musicFadeIn", {Value(1), Value(0.2)});
    EXPECT_TRUE(shown("musicFadeIn is deprecated! Use soundFadeIn instead."));
    EXPECT_TRUE(music()->playing());
    driver->step(30);
    EXPECT_NEAR(music()->volume(), 0.6, 0.02);
}

// Names that climb out of the content trees or carry a drive read nothing:
// the sound is silent, a tagged one never ends, and the escaping ones leave
// a trace line.
TEST_F(LuaSoundCallbacksTest, NamesOutsideTheContentTreesReadNothing) {
    const std::string absolute = (root() / "outside" / "evil").string();
    struct Case {
        std::string name;
        bool traced;  // escapes once "sounds/" or "music/" is put in front
    };
    const std::vector<Case> cases = {
        {"../outside/evil", false}, {"mods/../../outside/evil", false}, {absolute, false},
        {"../../outside/evil", true}, {"../../../outside/evil", true},  {"C:/x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraceCapture trace;
        call(script, "playSound", {Value(c.name)});
        call(script, "playSound", {Value(c.name), Value(1), Value("bad")});
        ASSERT_NE(sound("bad"), nullptr);
        EXPECT_TRUE(sound("bad")->sound() == nullptr || sound("bad")->sound()->empty());
        call(script, "playMusic", {Value(c.name)});
        ASSERT_NE(music(), nullptr);
        EXPECT_TRUE(music()->sound() == nullptr || music()->sound()->empty());
        EXPECT_EQ(trace.contains("Rejected path: "), c.traced);
        driver->step(90);
        EXPECT_TRUE(inUse("bad"));
        EXPECT_EQ(heard(script), "");
    }
}

// Leaving the song stops every tagged sound silently.
TEST_F(LuaSoundCallbacksTest, LeavingTheSongStopsTaggedSoundsSilently) {
    call(script, "playSound", {Value("long"), Value(1), Value("a")});
    call(script, "playSound", {Value("hit"), Value(1), Value("b")});
    auto a = sound("a");
    auto b = sound("b");
    driver->step(2);
    FlxG::switchState(makeRef<FlxState>());
    driver->step(240);
    EXPECT_FALSE(a->playing());
    EXPECT_FALSE(b->playing());
}

}  // namespace
