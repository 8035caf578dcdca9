// Scripts reading and writing the game by name on a running play state:
// dotted paths, class statics, members of groups and lists, draw order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "Boyfriend.h"
#include "ClientPrefs.h"
#include "ModchartSprite.h"
#include "ModchartText.h"
#include "Note.h"
#include "PlayState.h"
#include "RunningPlayState.h"
#include "StrumNote.h"
#include "TambleLua.h"
#include "TraceCapture.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/FlxCamera.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/math/FlxPoint.h"

namespace {

// Each function calls one callback and answers what it gave; the writers
// answer "done" once the write returned, so a failed write (which ends the
// function) answers the host's continue value instead.
const char* const kScript = R"(
function debug(on) luaDebugMode = on end
function get(path) return getProperty(path) end
function set(path, value) setProperty(path, value) return 'done' end
function getClass(cls, path) return getPropertyFromClass(cls, path) end
function setClass(cls, path, value) setPropertyFromClass(cls, path, value) return 'done' end
function getGroup(field, index, property) return getPropertyFromGroup(field, index, property) end
function setGroup(field, index, property, value) setPropertyFromGroup(field, index, property, value) return 'done' end
function remove(field, index, keep) removeFromGroup(field, index, keep) return 'done' end
function order(name) return getObjectOrder(name) end
function setOrder(name, position) setObjectOrder(name, position) return 'done' end
function getMany(path, n) local v for i = 1, n do v = getProperty(path) end return v end
function setMany(path, value, n) for i = 1, n do setProperty(path, value) end return 'done' end
)";

class LuaPropertyCallbacksTest : public RunningPlayStateTest {
protected:
    void SetUp() override {
        RunningPlayStateTest::SetUp();
        host = loadScript("properties", kScript);
        ASSERT_NE(host->lua, nullptr);
        host->call("debug", {Value(true)});
        // The pieces creation builds, where it has not built them.
        if (!state->boyfriend) state->boyfriend = makeRef<Boyfriend>(770, 100);
        if (!state->dadGroup) state->add(state->dadGroup = makeRef<FlxSpriteGroup>());
        if (!state->boyfriendGroup) state->add(state->boyfriendGroup = makeRef<FlxSpriteGroup>());
    }
    void TearDown() override {
        host.reset();
        ClientPrefs::resetToDefaults();
        RunningPlayStateTest::TearDown();
    }

    void makeReceptors() {
        if (!state->strumLineNotes) state->strumLineNotes = makeRef<FlxTypedGroup<StrumNote>>();
        if (state->strumLineNotes->members.size() >= 8) return;
        state->generateStaticArrows(0);
        state->generateStaticArrows(1);
    }
    Value run(const std::string& function, std::vector<Value> args) { return host->call(function, args); }

    std::unique_ptr<TambleLua> host;
    TraceCapture trace;
    const Value done{"done"};
    const Value failed{TambleLua::Function_Continue};
};

TEST_F(LuaPropertyCallbacksTest, PathsReadAndWriteTheCurrentInstance) {
    ASSERT_NE(state->camGame, nullptr);
    state->boyfriend->x = 321.5;
    auto tagged = makeRef<ModchartSprite>(4, 5);
    tagged->setAlpha(0.25);
    state->modchartSprites->set(Value("mySprite"), Value(tagged));
    auto taggedText = makeRef<ModchartText>(0, 0, "hi", 100);
    state->modchartTexts->set(Value("myText"), Value(taggedText));

    state->camGame->zoom = 1;  // creation set the stage's zoom
    const std::pair<const char*, Value> reads[] = {
        {"health", Value(1)},
        {"boyfriend", Value()},  // an object does not reach scripts
        {"boyfriend.x", Value(321.5)},
        {"mySprite.alpha", Value(0.25)},
        {"mySprite", Value()},  // one piece is a field, never a tag
        {"mySprite..alpha", Value()},  // an empty piece is the empty name
        {"myText.text", Value("hi")},
        {"members.0", Value()},  // "0" is a field name
        {"camGame.zoom", Value(1)},
        {"noSuchField", Value()},
        {"noSuchField.x.y", Value()},
        {"", Value()},
    };
    for (const auto& [path, value] : reads) EXPECT_EQ(run("get", {Value(path)}), value) << path;
    EXPECT_EQ(run("get", {Value()}), Value());

    EXPECT_EQ(run("set", {Value("camGame.zoom"), Value(1.2)}), done);
    EXPECT_EQ(state->camGame->zoom, 1.2);
    EXPECT_EQ(run("set", {Value("songScore"), Value(12.7)}), done);
    EXPECT_EQ(state->songScore, 12);
    EXPECT_EQ(run("set", {Value("mySprite.x"), Value(-7)}), done);
    EXPECT_EQ(tagged->x, -7);
    EXPECT_EQ(run("set", {Value("boyfriend.scale.x"), Value(2)}), done);
    EXPECT_EQ(state->boyfriend->scale->x, 2);
    // A name the class does not declare ends the script's function; nothing is written.
    EXPECT_EQ(run("set", {Value("noSuchField"), Value(1)}), failed);
    EXPECT_FALSE(Reflect::hasField(Value(state), "noSuchField"));
    EXPECT_EQ(run("set", {Value("boyfriend.noSuchField"), Value(1)}), failed);
    // Writes through nothing do nothing.
    EXPECT_EQ(run("set", {Value("nothing.x"), Value(1)}), done);
}

// Scripts read and write paths on every frame: numbers, Bools and short
// texts go both ways without a heap allocation per call, through tags too.
TEST_F(LuaPropertyCallbacksTest, RepeatedPathsAllocateNothingPerCall) {
    state->modchartSprites->set(Value("mySprite"), Value(makeRef<ModchartSprite>(4, 5)));
    state->modchartTexts->set(Value("myText"), Value(makeRef<ModchartText>(0, 0, "hi", 100)));
    // The allocations of one script call making n calls of the callback.
    auto allocationsOf = [&](const std::string& function, std::vector<Value> args, int n) {
        args.push_back(Value(n));
        run(function, args);  // the first sight of a text converts it
        const std::uint64_t before = AllocationCounter::thisThread();
        Value result = run(function, args);
        EXPECT_FALSE(result == failed) << function;
        return AllocationCounter::thisThread() - before;
    };
    const std::pair<const char*, Value> writes[] = {
        {"boyfriend.x", Value(3.5)},
        {"boyfriend.visible", Value(false)},
        {"mySprite.alpha", Value(0.5)},
        {"myText.text", Value("a short text")},
        {"boyfriend.scale.x", Value(2)},
    };
    for (const auto& [path, value] : writes) {
        SCOPED_TRACE(path);
        const std::vector<Value> write{Value(path), value};
        EXPECT_EQ(allocationsOf("setMany", write, 50), allocationsOf("setMany", write, 1));
        EXPECT_EQ(run("get", {Value(path)}), value);
        if (value.isString()) continue;  // a text read is a new String
        EXPECT_EQ(allocationsOf("getMany", {Value(path)}, 50), allocationsOf("getMany", {Value(path)}, 1));
    }
}

TEST_F(LuaPropertyCallbacksTest, WhileDeadPathsReachTheOverlay) {
    Value overlay = GameOverInstance::make();
    ASSERT_FALSE(overlay.isNull());
    auto dead = makeRef<Boyfriend>(99, 0);
    Reflect::setProperty(overlay, "boyfriend", Value(dead));
    state->boyfriend->x = 10;
    GameOverInstance::open(overlay);
    state->isDead = true;
    EXPECT_EQ(run("get", {Value("boyfriend.x")}), Value(99));
    EXPECT_EQ(run("set", {Value("boyfriend.x"), Value(5)}), done);
    EXPECT_EQ(dead->x, 5);
    EXPECT_EQ(state->boyfriend->x, 10);
    state->isDead = false;
    EXPECT_EQ(run("get", {Value("boyfriend.x")}), Value(10));
}

TEST_F(LuaPropertyCallbacksTest, ClassStaticsByRegisteredName) {
    EXPECT_EQ(run("getClass", {Value("ClientPrefs"), Value("downScroll")}), Value(false));
    EXPECT_EQ(run("setClass", {Value("ClientPrefs"), Value("downScroll"), Value(true)}), done);
    EXPECT_TRUE(ClientPrefs::downScroll);
    // A path below a static: the chart record takes a new field.
    PlayState::SONG = Value(ValueRecord::make({{"song", Value("Test")}}));
    EXPECT_EQ(run("setClass", {Value("PlayState"), Value("SONG.scriptNote"), Value("kept")}), done);
    EXPECT_EQ(run("getClass", {Value("PlayState"), Value("SONG.scriptNote")}), Value("kept"));
    EXPECT_EQ(run("getClass", {Value("PlayState"), Value("instance.health")}), Value(1));
    // Engine statics of the allow-list: the transition skip flags, FlxG.
    const char* transition = "flixel.addons.transition.FlxTransitionableState";
    EXPECT_EQ(run("setClass", {Value(transition), Value("skipNextTransIn"), Value(true)}), done);
    EXPECT_TRUE(FlxTransitionableState::skipNextTransIn);
    EXPECT_EQ(run("getClass", {Value(transition), Value("skipNextTransIn")}), Value(true));
    FlxTransitionableState::skipNextTransIn = false;
    EXPECT_EQ(run("getClass", {Value("flixel.FlxG"), Value("width")}), Value(1280));
    // A static the class does not declare ends the function.
    EXPECT_EQ(run("setClass", {Value("ClientPrefs"), Value("noSuchSetting"), Value(1)}), failed);
    // Names a hostile mod would guess, enumerations, nothing: nil, nothing written.
    for (const char* name : {"Sys", "sys.io.File", "sys.FileSystem", "sys.io.Process", "haxe.io.Path", "lime.system.System",
                             "openfl.Lib", "cpp.Lib", "Type", "Reflect", "lua.Lua", "flixel.tweens.FlxEase.EaseFunction",
                             "openfl.display.BlendMode", "", "NoSuchClass"}) {
        EXPECT_EQ(run("getClass", {Value(name), Value("args")}), Value()) << name;
        EXPECT_EQ(run("setClass", {Value(name), Value("programPath"), Value("x")}), done) << name;
    }
    EXPECT_EQ(run("getClass", {Value(), Value("downScroll")}), Value());
}

TEST_F(LuaPropertyCallbacksTest, GroupMembersAndListEntries) {
    makeReceptors();
    ASSERT_EQ(state->strumLineNotes->members.size(), 8u);
    Ref<StrumNote> second = state->strumLineNotes->members[1];
    second->scale->x = 0.7;
    auto eventNotes = Reflect::getProperty(Value(state), "eventNotes").asArray();
    ASSERT_NE(eventNotes, nullptr);
    eventNotes->push(Value(ValueRecord::make({{"strumTime", Value(250)}, {"event", Value("Hey!")}})));
    eventNotes->push(Value(ValueArray::make({Value("a"), Value("b"), Value("c")})));

    struct Read {
        const char* field;
        int index;
        Value property, expected;
    };
    const Read reads[] = {
        {"strumLineNotes", 1, Value("scale.x"), Value(0.7)},
        {"strumLineNotes", 1, Value("ID"), Value(1)},
        {"strumLineNotes", 99, Value("x"), Value()},  // a group's missing member: nil, no message
        {"eventNotes", 0, Value("strumTime"), Value(250)},
        {"eventNotes", 1, Value(2), Value("c")},  // a whole number indexes the entry
        {"eventNotes", 1, Value(-1), Value()},
        {"eventNotes", 1, Value(2.5), Value()},  // other numbers are field names
        {"eventNotes", 1, Value(256), Value()},
        {"boyfriendGroup", 0, Value("x"), Value()},  // a sprite group has no entries
        {"noSuchField", 0, Value("x"), Value()},
    };
    for (const Read& r : reads)
        EXPECT_EQ(run("getGroup", {Value(r.field), Value(r.index), r.property}), r.expected)
            << r.field << " " << r.index << " " << r.property.toString();

    EXPECT_EQ(run("getGroup", {Value("eventNotes"), Value(5000), Value("strumTime")}), Value());
    EXPECT_TRUE(shown("Object #5000 from group: eventNotes doesn't exist!"));
    EXPECT_FALSE(shown("Object #99 from group: strumLineNotes doesn't exist!"));

    EXPECT_EQ(run("setGroup", {Value("strumLineNotes"), Value(1), Value("scale.y"), Value(0.5)}), done);
    EXPECT_EQ(second->scale->y, 0.5);
    EXPECT_EQ(run("setGroup", {Value("eventNotes"), Value(0), Value("strumTime"), Value(300)}), done);
    EXPECT_EQ(state->eventNotes[0]->get("strumTime"), Value(300));
    EXPECT_EQ(run("setGroup", {Value("eventNotes"), Value(1), Value(0), Value("z")}), done);
    EXPECT_EQ(eventNotes->at(1).at(0), Value("z"));
    EXPECT_EQ(run("setGroup", {Value("eventNotes"), Value(9), Value("strumTime"), Value(1)}), done);
    EXPECT_EQ(eventNotes->size(), 2u);
    EXPECT_EQ(run("setGroup", {Value("strumLineNotes"), Value(1), Value("noSuchField"), Value(1)}), failed);
}

TEST_F(LuaPropertyCallbacksTest, RemovingMembersAndEntries) {
    makeReceptors();
    Ref<StrumNote> first = state->strumLineNotes->members[0];
    Ref<StrumNote> second = state->strumLineNotes->members[1];
    EXPECT_EQ(run("remove", {Value("strumLineNotes"), Value(0)}), done);
    EXPECT_FALSE(first->alive);
    EXPECT_TRUE(first->isDestroyed());
    ASSERT_EQ(state->strumLineNotes->members.size(), 7u);
    EXPECT_EQ(state->strumLineNotes->members[0], second);
    // Kept alive: only taken out.
    EXPECT_EQ(run("remove", {Value("strumLineNotes"), Value(0), Value(true)}), done);
    EXPECT_TRUE(second->alive);
    EXPECT_FALSE(second->isDestroyed());
    EXPECT_EQ(state->strumLineNotes->members.size(), 6u);
    // Nothing there: nothing happens.
    for (const char* field : {"strumLineNotes", "eventNotes", "boyfriendGroup", "noSuchField", "health"})
        EXPECT_EQ(run("remove", {Value(field), Value(50)}), done) << field;
    EXPECT_EQ(state->strumLineNotes->members.size(), 6u);

    auto a = RecordRef(ValueRecord::make({{"strumTime", Value(1)}}));
    auto b = RecordRef(ValueRecord::make({{"strumTime", Value(2)}}));
    state->eventNotes.push_back(a);
    state->eventNotes.push_back(b);
    EXPECT_EQ(run("remove", {Value("eventNotes"), Value(0)}), done);
    ASSERT_EQ(state->eventNotes.size(), 1u);
    EXPECT_EQ(state->eventNotes[0], b);
}

TEST_F(LuaPropertyCallbacksTest, DrawOrderOfTagsAndFields) {
    auto never = makeRef<ModchartSprite>();
    auto added = makeRef<ModchartSprite>();
    auto text = makeRef<ModchartText>(0, 0, "t", 50);
    state->modchartSprites->set(Value("never"), Value(never));
    state->modchartSprites->set(Value("added"), Value(added));
    state->modchartTexts->set(Value("text"), Value(text));
    state->add(added);
    added->wasAdded = true;
    added->container = state;
    int last = static_cast<int>(state->members.size()) - 1;

    EXPECT_EQ(run("order", {Value("never")}), Value(-1));
    EXPECT_FALSE(shown("Object never doesn't exist!"));
    EXPECT_EQ(run("order", {Value("added")}), Value(last));
    EXPECT_EQ(run("order", {Value("text")}), Value(-1));
    int dadIndex = run("order", {Value("dadGroup")}).asInt();
    EXPECT_EQ(dadIndex, state->members.indexOf(state->dadGroup));
    EXPECT_GE(dadIndex, 0);
    EXPECT_EQ(run("order", {Value("nobody")}), Value(-1));
    EXPECT_TRUE(shown("Object nobody doesn't exist!"));
    EXPECT_EQ(run("order", {Value("health")}), Value(-1));  // not a game object

    // To the back; an added one leaves its old place first.
    std::size_t count = state->members.size();
    EXPECT_EQ(run("setOrder", {Value("added"), Value(0)}), done);
    EXPECT_EQ(state->members[0], added);
    EXPECT_EQ(state->members.size(), count);
    // Never added: drawn from now on, still not added.
    EXPECT_EQ(run("setOrder", {Value("never"), Value(1)}), done);
    EXPECT_EQ(state->members[1], never);
    EXPECT_FALSE(never->wasAdded);
    EXPECT_EQ(state->members.size(), count + 1);
    // A text tag; a field to its own index changes nothing.
    EXPECT_EQ(run("setOrder", {Value("text"), Value(2)}), done);
    EXPECT_EQ(state->members[2], text);
    std::vector<Ref<FlxBasic>> before = state->members.snapshot();
    int dadNow = run("order", {Value("dadGroup")}).asInt();
    EXPECT_EQ(run("setOrder", {Value("dadGroup"), Value(dadNow)}), done);
    EXPECT_EQ(state->members.snapshot(), before);
    // Positions outside the list are clamped by the group; a never-added
    // object already in the list stays where it is.
    EXPECT_EQ(run("setOrder", {Value("added"), Value(100000)}), done);
    EXPECT_EQ(state->members.snapshot().back(), added);
    EXPECT_EQ(run("setOrder", {Value("added"), Value(-5)}), done);
    EXPECT_EQ(state->members[0], added);
    EXPECT_EQ(run("setOrder", {Value("text"), Value(0)}), done);
    EXPECT_EQ(state->members[2], text);
    EXPECT_EQ(run("setOrder", {Value("nobody"), Value(0)}), done);
    EXPECT_TRUE(shown("Object nobody doesn't exist!"));
    // An added object moved into another container is removed from there later.
    TambleLua::resetSpriteTag("added");
    EXPECT_FALSE(state->contains(added));
}

}  // namespace
