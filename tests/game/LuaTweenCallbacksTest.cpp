// Script tweens and timers on a running play state, driven by fixture
// scripts through the real host: what each tween moves and where it ends,
// tags replaced and cancelled, the completion events every script hears and
// their order against the tag maps, handlers that restart their own tag,
// receptors by number, timer loops, and nothing heard after the song is left.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Boyfriend.h"
#include "ModchartSprite.h"
#include "ModchartText.h"
#include "PlayState.h"
#include "PlayStateHosts.h"
#include "ScriptEventsFixture.h"
#include "StrumNote.h"
#include "core/ValueMap.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/FlxSubState.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxTimer.h"

namespace {

class LuaTweenCallbacksTest : public ScriptEventsTest {
protected:
    void SetUp() override {
        ScriptEventsTest::SetUp();
        state->boyfriend = makeRef<Boyfriend>(770, 100);
        script = addScript("first", recorder());
        other = addScript("second", recorder());
        call(script, "makeLuaSprite", {Value("pic"), Value(""), Value(10), Value(20)});
        call(script, "makeGraphic", {Value("pic"), Value(8), Value(8), Value("FFFFFF")});
    }

    Ref<ModchartSprite> pic() const { return state->modchartSprites->get(Value("pic")).asObject<ModchartSprite>(); }
    bool tagged(const std::string& tag) const { return state->modchartTweens->has(Value(tag)); }
    bool timed(const std::string& tag) const { return state->modchartTimers->has(Value(tag)); }

    void makeReceptors() {
        state->skipArrowStartTween = true;
        state->strumLineNotes = makeRef<FlxTypedGroup<StrumNote>>();
        state->generateStaticArrows(0);
        state->generateStaticArrows(1);
        ASSERT_EQ(state->strumLineNotes->members.size(), 8u);
    }
    Ref<StrumNote> receptor(std::size_t i) const { return state->strumLineNotes->members[i]; }

    Ref<TambleLua> script;
    Ref<TambleLua> other;
    std::vector<std::string> log;  // of the recording hosts
};

// Each doTween callback moves the field it names on the object at the end
// of the path: half-way after half the time (with its ease), exactly there
// at the end, its tag freed and every script told.
TEST_F(LuaTweenCallbacksTest, FieldTweensMoveTheObjectTheirPathReaches) {
    struct Case {
        const char* callback;
        const char* path;
        double target;
        const char* ease;
        double halfway;  // eased progress at half the duration
        std::function<double()> read;
    };
    const std::vector<Case> cases = {
        {"doTweenX", " boyfriend ", 500, "linear", 0.5, [&] { return state->boyfriend->x; }},
        {"doTweenY", "boyfriend", -40, "quadIn", 0.25, [&] { return state->boyfriend->y; }},
        {"doTweenX", "boyfriend.scale", 3, "linear", 0.5, [&] { return state->boyfriend->scale->x; }},
        {"doTweenAngle", "pic", 90, "", 0.5, [&] { return pic()->angle; }},
        {"doTweenAlpha", "pic", 0.25, "no such ease", 0.5, [&] { return pic()->alpha(); }},
        {"doTweenAlpha", "camHUD", 0, "LINEAR", 0.5, [&] { return state->camHUD->alpha; }},
        {"doTweenZoom", "camGame", 1.5, "linear", 0.5, [&] { return state->camGame->zoom; }},
    };
    // Nothing else moves the game camera's zoom: no tutorial zoom-ins, no
    // notes that start the zoom easing.
    PlayState::SONG.asRecord()->set("song", Value("Fixture"));
    state->KillNotes();
    state->camZooming = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.callback) + " " + c.path);
        const double start = c.read();
        call(script, c.callback, {Value("t"), Value(c.path), Value(c.target), Value(1), Value(c.ease)});
        EXPECT_TRUE(tagged("t"));
        driver->step(30);
        EXPECT_NEAR(c.read(), start + (c.target - start) * c.halfway, std::abs(c.target - start) * 0.02);
        driver->step(32);
        EXPECT_DOUBLE_EQ(c.read(), c.target);
        EXPECT_FALSE(tagged("t"));
        EXPECT_EQ(heard(script), "tween t;");
        EXPECT_EQ(heard(other), "tween t;");
    }
}

TEST_F(LuaTweenCallbacksTest, ATextBeatsASpriteOfTheSameTag) {
    call(script, "makeLuaSprite", {Value("logo"), Value(""), Value(0), Value(0)});
    call(script, "makeLuaText", {Value("logo"), Value("hello"), Value(100), Value(0), Value(0)});
    call(script, "doTweenX", {Value("slide"), Value("logo"), Value(300), Value(0.5)});
    driver->step(32);
    EXPECT_DOUBLE_EQ(state->modchartTexts->get(Value("logo")).asObject<ModchartText>()->x, 300);
    EXPECT_DOUBLE_EQ(state->modchartSprites->get(Value("logo")).asObject<ModchartSprite>()->x, 0);
}

// A new tween under a tag in use stops the old one where it is, without its
// event, whatever it moved.
TEST_F(LuaTweenCallbacksTest, ATagTakenHalfWayStopsTheOldTweenSilently) {
    call(script, "doTweenX", {Value("move"), Value("boyfriend"), Value(500), Value(1)});
    driver->step(30);
    const double stoppedAt = state->boyfriend->x;
    call(other, "doTweenY", {Value("move"), Value("pic"), Value(300), Value(1)});
    driver->step(62);
    EXPECT_DOUBLE_EQ(state->boyfriend->x, stoppedAt);
    EXPECT_DOUBLE_EQ(pic()->y, 300);
    EXPECT_EQ(heard(script), "tween move;");
}

TEST_F(LuaTweenCallbacksTest, APathThatReachesNothingCancelsTheTagAndSaysSo) {
    call(script, "doTweenX", {Value("gone"), Value("boyfriend"), Value(500), Value(1)});
    driver->step(10);
    const double stoppedAt = state->boyfriend->x;
    for (const char* callback : {"doTweenX", "doTweenColor"}) {
        call(script, callback, {Value("gone"), Value(" no body "), Value(1), Value(1)});
        EXPECT_FALSE(tagged("gone"));
    }
    EXPECT_TRUE(shown("Couldnt find object:  no body "));
    call(script, "doTweenAngle", {Value("gone"), Value("boyfriend.nothing"), Value(1), Value(1)});
    EXPECT_TRUE(shown("Couldnt find object: boyfriend.nothing"));
    // A path that ends at a plain number is no object either.
    const double health = state->health;
    for (const char* callback : {"doTweenX", "doTweenAlpha", "doTweenColor"}) {
        call(script, callback, {Value("num"), Value("health"), Value(0), Value(1)});
        EXPECT_FALSE(tagged("num")) << callback;
    }
    EXPECT_TRUE(shown("Couldnt find object: health"));
    driver->step(70);
    EXPECT_DOUBLE_EQ(state->health, health);
    EXPECT_DOUBLE_EQ(state->boyfriend->x, stoppedAt);
    EXPECT_EQ(heard(script), "");
    // Unknown tags and a second cancel do nothing.
    call(script, "cancelTween", {Value("never")});
    call(script, "cancelTween", {});
}

// The end colour by the colour-text rule; the sprite's alpha follows the
// alpha channel.
TEST_F(LuaTweenCallbacksTest, ColourTweensEndAtTheColourTheTextReads) {
    struct Case {
        const char* text;
        unsigned rgb;
        double alpha;
    };
    const std::vector<Case> cases = {
        {"FF0000", 0xFF0000, 1},             // six digits: opaque
        {"0xFF0000", 0xFF0000, 0},           // behind the prefix: the alpha byte is 00
        {"0x80FF0000", 0xFF0000, 128 / 255.0},
        {"red", 0x0000FF, 0},                // only the added "ff" is read
        {"0x", 0x000000, 0},                 // no digit at all
        {"ff00ff00ff", 0xFFFFFF, 1},         // beyond 32 bits: every bit set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        call(script, "setProperty", {Value("pic.alpha"), Value(1)});
        call(script, "doTweenColor", {Value("tint"), Value("pic"), Value(c.text), Value(0.5), Value("linear")});
        driver->step(32);
        EXPECT_EQ(pic()->color() & 0xFFFFFFu, c.rgb);
        EXPECT_DOUBLE_EQ(pic()->alpha(), c.alpha);
        EXPECT_FALSE(tagged("tint"));
        EXPECT_EQ(heard(other), "tween tint;");
    }
}

// The start colour is the sprite's colour with alpha x 255 as its alpha byte,
// rounded halves up: 0.5 starts at 128, not 127.
TEST_F(LuaTweenCallbacksTest, ColourTweensStartFromTheColourAndTheAlpha) {
    pic()->setColor(0x336699);
    pic()->setAlpha(0.5);
    call(script, "doTweenColor", {Value("tint"), Value("pic"), Value("0x80000000"), Value(1000)});
    driver->step();
    EXPECT_DOUBLE_EQ(pic()->alpha(), 128 / 255.0);
    EXPECT_EQ(pic()->color() & 0xFFFFFFu, 0x336699u);

    // On an object that is no sprite it runs, changes nothing and completes.
    call(script, "doTweenColor", {Value("cam"), Value("camHUD"), Value("FF0000"), Value(0.25)});
    driver->step(17);
    EXPECT_DOUBLE_EQ(state->camHUD->alpha, 1);
    EXPECT_EQ(heard(script), "tween cam;");
}

// The receptor number: negative counts as 0, then modulo the eight receptors.
TEST_F(LuaTweenCallbacksTest, ReceptorTweensPickTheirReceptorByNumber) {
    makeReceptors();
    struct Case {
        const char* callback;
        double number;
        std::size_t index;
        double target;
        std::function<double(StrumNote&)> read;
    };
    auto alpha = [](StrumNote& r) { return r.alpha(); };
    const std::vector<Case> cases = {
        {"noteTweenAlpha", 7, 7, 0, alpha},  // the player's right receptor
        {"noteTweenAlpha", -3, 0, 0.5, alpha},
        {"noteTweenAlpha", 12, 4, 0.25, alpha},
        {"noteTweenX", 9, 1, 42, [](StrumNote& r) { return r.x; }},
        {"noteTweenY", 2.9, 2, -70, [](StrumNote& r) { return r.y; }},
        {"noteTweenAngle", 3, 3, 180, [](StrumNote& r) { return r.angle; }},
        {"noteTweenDirection", 5, 5, 45, [](StrumNote& r) { return r.direction; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.callback) + " " + std::to_string(c.number));
        std::vector<double> before;
        for (std::size_t i = 0; i < 8; ++i) before.push_back(c.read(*receptor(i)));
        call(script, c.callback, {Value("r"), Value(c.number), Value(c.target), Value(0.5), Value("linear")});
        driver->step(32);
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_DOUBLE_EQ(c.read(*receptor(i)), i == c.index ? c.target : before[i]) << "receptor " << i;
        EXPECT_EQ(heard(other), "tween r;");
    }
}

// Before the countdown there are no receptors: the call fails as a script
// error (the function stops there), after the tag's tween was cancelled.
TEST_F(LuaTweenCallbacksTest, ReceptorTweensBeforeTheCountdownAreAScriptError) {
    auto caller = addScript("caller", recorder(R"(
function early(name) _G[name]('r', 0, 100, 1, 'linear') return 'went on' end
)"));
    state->strumLineNotes = makeRef<FlxTypedGroup<StrumNote>>();  // as creation leaves it
    for (const char* callback : {"noteTweenX", "noteTweenY", "noteTweenAngle", "noteTweenDirection", "noteTweenAlpha"}) {
        SCOPED_TRACE(callback);
        call(script, "doTweenX", {Value("r"), Value("boyfriend"), Value(0), Value(1)});
        EXPECT_EQ(caller->call("early", {Value(callback)}), Value(TambleLua::Function_Continue));
        EXPECT_FALSE(tagged("r"));
    }
    state->strumLineNotes = nullptr;
    EXPECT_EQ(caller->call("early", {Value("noteTweenX")}), Value(TambleLua::Function_Continue));
    driver->step(70);
    EXPECT_EQ(heard(script), "");
}

// A handler that starts a new tween under the tag that just completed keeps
// it tagged: cancellable and held with the others, for every kind.
TEST_F(LuaTweenCallbacksTest, AHandlerRestartingItsTagKeepsTheNewTweenTagged) {
    makeReceptors();
    auto again = addScript("again", recorder(R"(
restart = nil
function onTweenCompleted(tag)
  note('tween ' .. tag)
  if restart ~= nil then local r = restart restart = nil r() end
end
function arm(name, target)
  restart = function() _G[name]('loop', target, 1, 1, 'linear') end
  _G[name]('loop', target, 1, 0.25, 'linear')
end
)"));
    struct Case {
        const char* callback;
        Value target;
    };
    const std::vector<Case> cases = {
        {"doTweenX", Value("pic")},      {"doTweenY", Value("pic")},     {"doTweenAngle", Value("pic")},
        {"doTweenAlpha", Value("pic")},  {"doTweenZoom", Value("camGame")}, {"doTweenColor", Value("pic")},
        {"noteTweenX", Value(1)},        {"noteTweenY", Value(2)},       {"noteTweenAngle", Value(3)},
        {"noteTweenDirection", Value(4)}, {"noteTweenAlpha", Value(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        again->call("arm", {Value(c.callback), c.target});
        driver->step(17);
        EXPECT_EQ(heard(again), "tween loop;");
        ASSERT_TRUE(tagged("loop"));
        auto restarted = state->modchartTweens->get(Value("loop")).asObject<FlxTween>();
        ASSERT_NE(restarted, nullptr);
        EXPECT_TRUE(restarted->isRunning());
        call(script, "cancelTween", {Value("loop")});
        EXPECT_FALSE(tagged("loop"));
        EXPECT_FALSE(restarted->isRunning());
        driver->step(70);
        EXPECT_EQ(heard(again), "");
    }
}

// The tag is gone from the map before any script hears of the end, for
// tweens of every kind and for a timer's last loop.
TEST_F(LuaTweenCallbacksTest, TagsAreFreedBeforeTheEventArrives) {
    makeReceptors();
    auto recording = makeRef<RecordingHost>("recording", log);
    std::vector<std::string> seen;
    recording->answer = [&](RecordingHost&, const std::string& event, const std::vector<Value>& args) {
        if (event == "onTweenCompleted") seen.push_back(std::string(tagged(args[0].toString()) ? "held " : "freed ") + event);
        if (event == "onTimerCompleted") seen.push_back(std::string(timed(args[0].toString()) ? "held " : "freed ") + event);
        return Value(TambleLua::Function_Continue);
    };
    state->luaArray.push_back(recording);
    call(script, "doTweenX", {Value("a"), Value("pic"), Value(5), Value(0.1)});
    call(script, "doTweenColor", {Value("b"), Value("pic"), Value("00FF00"), Value(0.1)});
    call(script, "noteTweenAlpha", {Value("c"), Value(0), Value(0.5), Value(0.1)});
    call(script, "runTimer", {Value("d"), Value(0.1), Value(2)});
    driver->step(14);
    EXPECT_EQ(seen, (std::vector<std::string>{"freed onTweenCompleted", "freed onTweenCompleted",
                                               "freed onTweenCompleted", "held onTimerCompleted",
                                               "freed onTimerCompleted"}));
}

TEST_F(LuaTweenCallbacksTest, TimersSendEachLoopToEveryScript) {
    call(script, "runTimer", {Value("t"), Value(0.5), Value(3)});
    driver->step(29);
    EXPECT_EQ(heard(other), "");
    driver->step(2);
    EXPECT_EQ(heard(other), "timer t 3 2;");
    EXPECT_TRUE(timed("t"));
    driver->step(30);
    EXPECT_EQ(heard(other), "timer t 3 1;");
    driver->step(30);
    EXPECT_EQ(heard(other), "timer t 3 0;");
    EXPECT_FALSE(timed("t"));
    driver->step(60);
    EXPECT_EQ(heard(script), "timer t 3 2;timer t 3 1;timer t 3 0;");

    // Only a tag: once after a second, one loop, none left.
    call(script, "runTimer", {Value("once")});
    driver->step(59);
    EXPECT_EQ(heard(script), "");
    driver->step(2);
    EXPECT_EQ(heard(script), "timer once 1 0;");
}

TEST_F(LuaTweenCallbacksTest, EndlessTimersCountDownBelowZeroUntilCancelled) {
    call(script, "runTimer", {Value("e"), Value(0.1), Value(0)});
    driver->step(19);
    EXPECT_EQ(heard(script), "timer e 0 -1;timer e 0 -2;timer e 0 -3;");
    EXPECT_TRUE(timed("e"));
    call(other, "cancelTimer", {Value("e")});
    EXPECT_FALSE(timed("e"));
    driver->step(30);
    EXPECT_EQ(heard(script), "");
    call(script, "cancelTimer", {Value("never")});
}

// Running a tag again restarts it from zero without an event for the old
// one; a handler may restart or cancel its own timer.
TEST_F(LuaTweenCallbacksTest, TimersRestartUnderTheirTag) {
    call(script, "runTimer", {Value("t"), Value(1)});
    driver->step(30);
    call(other, "runTimer", {Value("t"), Value(1)});
    driver->step(59);
    EXPECT_EQ(heard(script), "");
    driver->step(2);
    EXPECT_EQ(heard(script), "timer t 1 0;");

    auto self = addScript("self", recorder(R"(
agains = 0
function onTimerCompleted(tag, loops, left)
  note('timer ' .. tag .. ' ' .. loops .. ' ' .. left)
  if tag == 'again' then
    agains = agains + 1
    if agains < 3 then runTimer('again', 0.1) end
  end
  if tag == 'stop' then cancelTimer('stop') end
end
)"));
    call(self, "runTimer", {Value("again"), Value(0.1)});
    call(self, "runTimer", {Value("stop"), Value(0.1), Value(0)});
    driver->step(40);
    EXPECT_EQ(heard(self), "timer again 1 0;timer stop 0 -1;timer again 1 0;timer again 1 0;");
    EXPECT_FALSE(timed("again"));
    EXPECT_FALSE(timed("stop"));
}

// Tweens and timers of a script that was removed run on and are heard by
// the scripts still listed.
TEST_F(LuaTweenCallbacksTest, ARemovedScriptsTweensAndTimersReachTheOthers) {
    call(script, "doTweenX", {Value("a"), Value("pic"), Value(5), Value(0.1)});
    call(script, "runTimer", {Value("b"), Value(0.1)});
    state->removeLua(script);
    driver->step(8);
    EXPECT_EQ(heard(other), "tween a;timer b 1 0;");
    EXPECT_EQ(heard(script), "");
}

// Leaving the song cancels every script tween and timer: none ends later,
// and no event reaches a script.
TEST_F(LuaTweenCallbacksTest, LeavingTheSongEndsEveryTweenAndTimer) {
    makeReceptors();
    auto recording = makeRef<RecordingHost>("recording", log);
    state->luaArray.push_back(recording);
    call(script, "doTweenX", {Value("a"), Value("boyfriend"), Value(5), Value(0.5)});
    call(script, "doTweenColor", {Value("b"), Value("pic"), Value("00FF00"), Value(0.5)});
    call(script, "noteTweenAlpha", {Value("c"), Value(0), Value(0.5), Value(0.5)});
    call(script, "runTimer", {Value("d"), Value(0.2), Value(0)});
    std::vector<Ref<FlxTween>> tweens;
    for (const char* tag : {"a", "b", "c"}) tweens.push_back(state->modchartTweens->get(Value(tag)).asObject<FlxTween>());
    auto timer = state->modchartTimers->get(Value("d")).asObject<FlxTimer>();
    driver->step(2);
    const double x = state->boyfriend->x;
    FlxG::switchState(makeRef<FlxState>());
    driver->step(120);
    for (const auto& tween : tweens) EXPECT_FALSE(tween->isRunning());
    EXPECT_FALSE(timer->isRunning());
    EXPECT_DOUBLE_EQ(state->boyfriend->x, x);
    for (const std::string& line : log) EXPECT_EQ(line.find("Completed"), std::string::npos) << line;
}

}  // namespace

namespace {

// A script that empties the tag maps by name breaks nothing: the callbacks
// and the song's end find no map and do nothing.
TEST_F(LuaTweenCallbacksTest, TagMapsSetToNilByAScriptAreTolerated) {
    for (const char* map : {"modchartTweens", "modchartTimers", "modchartSounds"})
        call(script, "setProperty", {Value(map), Value()});
    call(script, "doTweenX", {Value("a"), Value("pic"), Value(5), Value(0.1)});
    call(script, "noteTweenX", {Value("b"), Value(0), Value(5), Value(0.1)});
    call(script, "runTimer", {Value("c"), Value(0.1)});
    call(script, "playSound", {Value("x"), Value(1), Value("d")});
    driver->step(10);
    state->paused = true;
    state->openSubState(makeRef<FlxSubState>());
    driver->step(2);
    state->closeSubState();
    FlxG::switchState(makeRef<FlxState>());
    driver->step(2);
}

}  // namespace

namespace {

// While the song is paused its overlay holds every script tween and timer,
// also one a handler restarted under its own tag.
TEST_F(LuaTweenCallbacksTest, ThePauseOverlayHoldsTaggedTweensAndTimers) {
    makeReceptors();
    auto again = addScript("again", recorder(R"(
function onTweenCompleted(tag)
  note('tween ' .. tag)
  if tag == 'first' then doTweenY('first', 'pic', 300, 1, 'linear') end
end
)"));
    call(again, "doTweenX", {Value("first"), Value("pic"), Value(50), Value(0.1)});
    call(script, "doTweenX", {Value("slide"), Value("boyfriend"), Value(600), Value(1)});
    call(script, "noteTweenAlpha", {Value("fade"), Value(0), Value(0), Value(1)});
    call(script, "runTimer", {Value("wait"), Value(1)});
    driver->step(30);
    EXPECT_EQ(heard(again), "tween first;");
    EXPECT_EQ(heard(script), "tween first;");
    const double x = state->boyfriend->x, y = pic()->y, alpha = receptor(0)->alpha();
    state->paused = true;
    state->persistentUpdate = false;
    state->openSubState(makeRef<FlxSubState>());
    driver->step(120);
    EXPECT_DOUBLE_EQ(state->boyfriend->x, x);
    EXPECT_DOUBLE_EQ(pic()->y, y);
    EXPECT_DOUBLE_EQ(receptor(0)->alpha(), alpha);
    EXPECT_EQ(heard(script), "");
    for (const char* tag : {"first", "slide", "fade"}) EXPECT_TRUE(tagged(tag)) << tag;
    EXPECT_TRUE(timed("wait"));

    // Closing the overlay lets each of them go on from where it was held:
    // 30 of the 60 frames of the slide, the fade and the timer are left,
    // 36 of the restarted tween.
    state->closeSubState();
    state->persistentUpdate = true;
    driver->step(29);
    EXPECT_LT(std::abs(state->boyfriend->x - 600), std::abs(x - 600));
    EXPECT_NE(state->boyfriend->x, 600);
    EXPECT_EQ(heard(script), "");
    driver->step(5);
    EXPECT_DOUBLE_EQ(state->boyfriend->x, 600);
    EXPECT_DOUBLE_EQ(receptor(0)->alpha(), 0);
    EXPECT_EQ(heard(script), "tween slide;tween fade;timer wait 1 0;");
    EXPECT_LT(pic()->y, 300);
    driver->step(60);
    EXPECT_DOUBLE_EQ(pic()->y, 300);
    EXPECT_EQ(heard(again), "tween slide;tween fade;timer wait 1 0;tween first;");
    EXPECT_TRUE(tagged("first")) << "its handler started it once more";
    for (const char* tag : {"slide", "fade"}) EXPECT_FALSE(tagged(tag)) << tag;
    EXPECT_FALSE(timed("wait"));
}

}  // namespace
