// Scripts starting and dropping scripts, preloading, firing events and
// steering the song on a running play state, in a small game folder with a
// current mod folder, mods/ and assets/ copies of scripts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Character.h"
#include "Conductor.h"
#include "CustomFadeTransition.h"
#include "FreeplayState.h"
#include "Paths.h"
#include "PlayState.h"
#include "RunningPlayState.h"
#include "Song.h"
#include "StoryMenuState.h"
#include "TambleLua.h"
#include "TraceCapture.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"

namespace {

namespace fs = std::filesystem;

// The wrappers that return 'done' do so after their callback, so a result other than 'done' tells
// a test that the function was cut off before its end.
const char* const kCaller = R"(
function onCreate() luaDebugMode = true end
function add(name, again) addLuaScript(name, again) return 'done' end
function drop(name, skip) removeLuaScript(name, skip) return 'done' end
function trigger(name, a, b) triggerEvent(name, a, b) return 'done' end
function position() return getSongPosition() end
function clear() return clearUnusedMemory() end
function precache(name) precacheImage(name) precacheSound(name) precacheMusic(name) return 'done' end
function exit(skip) exitSong(skip) return 'done' end
function load(name, difficulty) loadSong(name, difficulty) return 'done' end
function restart(skip) restartSong(skip) return 'done' end
function character(name, kind) addCharacterToList(name, kind) return 'done' end
function finish() endSong() return 'done' end
function modFolder(name) setPropertyFromClass('Paths', 'currentModDirectory', name) end
)";

// The caller script is held by the fixture and is not in the play state's luaArray. That list
// therefore starts empty, and its sizes and indexes count just the scripts that a test adds
// through the caller.
class LuaSongCallbacksTest : public RunningPlayStateTest {
protected:
    void SetUp() override {
        RunningPlayStateTest::SetUp();
        static int counter = 0;
        // The process id keeps parallel test processes apart and the counter keeps tests within
        // one process apart, so no test sees files left by another.
        root = fs::temp_directory_path() / ("lua-song-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // The scripts called extra exist in both trees and answer who() differently, so the answer
        // tells which copy was loaded.
        write("assets/scripts/extra.lua", "function who() return 'base' end");
        write("assets/scripts/baseonly.lua", "function who() return 'baseonly' end");
        write("mods/MyMod/scripts/extra.lua",
              "function who() return 'mod' end function onDestroy() print('DESTROYED extra') end");
        write("mods/scripts/broken.lua", "this is not lua (");
        write("mods/scripts/self.lua",
              "function leave() removeLuaScript('scripts/self') return 'left' end\n"
              "function ping() return 'pong' end function onDestroy() print('DESTROYED self') end");
        write("mods/scripts/caller.lua", kCaller);
        // Bait for the path tests: either file prints a line when run. The second one sits under
        // scripts/ because a mod folder of "../outside" turns "scripts/evil" into
        // mods/../outside/scripts/evil.lua.
        write("outside/evil.lua", "print('EVIL RAN')");
        write("outside/scripts/evil.lua", "print('EVIL RAN')");
        // The base set-up has already run in the game's own folder. Relative paths point into the
        // small folder from here on, so a test that needs real game content must switch back to
        // the previous folder first.
        previous = fs::current_path();
        fs::current_path(root);
        Paths::currentModDirectory = "MyMod";
        caller = std::make_unique<TambleLua>("mods/scripts/caller.lua");
        ASSERT_NE(caller->lua, nullptr);
    }
    // The caller goes first, while the play state and the small folder still exist. The working
    // directory is moved back before the folder is deleted, as the process would otherwise be left
    // in a directory that is gone. The mod folder and the transition flags are statics that would
    // carry over into the next test.
    void TearDown() override {
        caller.reset();
        fs::current_path(previous);
        RunningPlayStateTest::TearDown();
        Paths::resetForTests();
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
        fs::remove_all(root);
    }

    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // when this returns and a script can be loaded straight away.
    void write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    Value run(const std::string& function, std::vector<Value> args = {}) { return caller->call(function, args); }
    // Gives the names in list order, which is the order of adding. A host whose script failed to
    // load contributes an empty string.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& host : state->luaArray) out.push_back(host->scriptName);
        return out;
    }
    fs::path root, previous;
    std::unique_ptr<TambleLua> caller;
    TraceCapture trace;
    const Value done{"done"};
};

TEST_F(LuaSongCallbacksTest, ScriptPathsModCopyFirstThenAssets) {
    using Names = std::vector<std::string>;
    const std::string extra = "mods/MyMod/scripts/extra.lua";
    EXPECT_EQ(run("add", {Value("scripts/extra")}), done);
    EXPECT_EQ(names(), Names{extra});
    EXPECT_EQ(state->luaArray[0]->call("who", {}), Value("mod"));
    // Already running: a message naming the path, nothing started.
    run("add", {Value("scripts/extra")});
    EXPECT_EQ(names(), Names{extra});
    // The message carries the resolved path, not the shorter name that the script passed.
    EXPECT_TRUE(shown("The script \"" + extra + "\" is already running!"));
    // With the flag a second copy.
    run("add", {Value("scripts/extra"), Value(true)});
    EXPECT_EQ(names(), (Names{extra, extra}));
    // Only below assets/.
    run("add", {Value("scripts/baseonly")});
    // There is no copy of this script under mods/, so the lookup falls through to assets/.
    EXPECT_EQ(names().back(), "assets/scripts/baseonly.lua");
    // ".lua" is always added.
    run("add", {Value("scripts/extra.lua")});
    EXPECT_TRUE(shown("Script doesn't exist!"));
    // The name became "scripts/extra.lua.lua", which exists nowhere. The count stays at two copies
    // of extra plus baseonly.
    EXPECT_EQ(names().size(), 3u);
    // A script that fails to load is listed too, with an empty name; it
    // loads again, and dropping its path finds nothing.
    run("add", {Value("scripts/broken")});
    run("add", {Value("scripts/broken")});
    // The check for a running script compares names, and the failed host's name is empty. The
    // second attempt therefore finds no match and adds another entry, which makes five.
    EXPECT_EQ(names(), (Names{extra, extra, "assets/scripts/baseonly.lua", "", ""}));
    run("drop", {Value("scripts/broken")});
    EXPECT_EQ(names().size(), 5u);
    EXPECT_TRUE(state->detachedLuas.empty());

    // Dropping: the flag keeps everything; else only the first copy goes.
    Ref<TambleLua> first = state->luaArray[0];
    // Both copies have the same name, so the hosts themselves are kept here to tell which one was
    // dropped.
    Ref<TambleLua> second = state->luaArray[1];
    run("drop", {Value("scripts/extra"), Value(true)});
    EXPECT_EQ(names().size(), 5u);
    run("drop", {Value("scripts/extra")});
    // With the first copy gone the second moves up to index 0.
    EXPECT_EQ(state->luaArray[0], second);
    EXPECT_EQ(state->detachedLuas, ScriptHostList{first});
    // Detached: no events, state still open.
    EXPECT_NE(first->lua, nullptr);
    state->callOnLuas("who");
    EXPECT_EQ(first->call("who", {}), Value("mod"));
}

TEST_F(LuaSongCallbacksTest, ADetachedScriptIsStoppedWithoutItsEndEvent) {
    run("add", {Value("scripts/self")});
    run("add", {Value("scripts/extra")});
    Ref<TambleLua> self = state->luaArray[0];
    Ref<TambleLua> extra = state->luaArray[1];
    // It removes itself inside its own call and finishes that call.
    EXPECT_EQ(state->callOnLuas("leave"), Value("left"));
    // The host is still executing its own function at this point, so it is parked in the detached
    // list with its Lua state open instead of being closed. That is how 'left' could still be
    // returned.
    EXPECT_EQ(state->detachedLuas, ScriptHostList{self});
    EXPECT_EQ(state->luaArray, ScriptHostList{extra});
    // Only the detached script defines ping. The neutral answer instead of 'pong' shows that it is
    // no longer asked.
    EXPECT_EQ(state->callOnLuas("ping"), Value(TambleLua::Function_Continue));
    run("drop", {Value("scripts/extra")});

    fs::current_path(previous);
    // Ending the play state closes the detached hosts as well. The local references keep the host
    // objects alive past that point, so their lua pointers can still be read.
    driver.reset();  // the play state ends
    EXPECT_EQ(self->lua, nullptr);
    EXPECT_EQ(extra->lua, nullptr);
    // Both scripts print from onDestroy, so a missing line means that the function was not called
    // when the state closed.
    EXPECT_FALSE(trace.contains("DESTROYED self"));
    EXPECT_FALSE(trace.contains("DESTROYED extra"));
    fs::current_path(root);
}

TEST_F(LuaSongCallbacksTest, NamesOutsideTheContentTreesRunNothing) {
    std::string absolute = (root / "outside" / "evil").string();
    // Absolute names end up inside the trees ("mods/MyMod//tmp/...") and are
    // simply not there; the others are refused.
    struct Case {
        std::string name;
        bool refused;
    };
    // For example, "scripts/../../../outside/evil" placed below mods/MyMod/ climbs three levels to
    // the root of the small folder and would land on the bait file there.
    const Case cases[] = {
        {"../outside/evil", true},           {"mods/../../outside/evil", true}, {absolute, false},
        {"C:/x", true},                      {"scripts/../../../outside/evil", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each name, so that a message from an earlier case cannot satisfy
        // this one. It spans all three calls: a case that is not refused must get through add,
        // drop and precache without a single rejection line.
        TraceCapture local;
        run("add", {Value(c.name)});
        run("drop", {Value(c.name)});
        run("precache", {Value(c.name)});
        EXPECT_TRUE(local.contains("Script doesn't exist!"));
        EXPECT_EQ(local.contains("Rejected path: "), c.refused);
    }
    // A mod folder name that climbs out is refused as well.
    for (const char* folder : {"../outside", "../../outside", "/tmp"}) {
        run("modFolder", {Value(folder)});
        // The assignment itself is not filtered and the text is stored as given. The refusal comes
        // later, when a script path is built from it.
        EXPECT_EQ(Paths::currentModDirectory, folder);
        run("add", {Value("scripts/evil")});
    }
    EXPECT_FALSE(trace.contains("EVIL RAN"));
    // A script that was found but failed to load would still be listed with an empty name, so an
    // empty list says more than the absent output does.
    EXPECT_TRUE(state->luaArray.empty());
}

TEST_F(LuaSongCallbacksTest, EventsClockAndMemory) {
    write("mods/scripts/listener.lua",
          "seen = {} function onEvent(name, a, b) seen[#seen + 1] = name .. '|' .. tostring(a) .. '|' .. tostring(b) end\n"
          "function events() return seen end");
    run("add", {Value("scripts/listener")});
    ASSERT_EQ(state->luaArray.size(), 1u);
    run("trigger", {Value("Some Event"), Value(1), Value()});
    run("trigger", {Value("Other"), Value(true), Value(2.5)});
    Value seen = state->luaArray[0]->call("events", {});
    // The first entry of the Lua table, seen[1], arrives as element 0. The nil argument was turned
    // into the text "nil" by tostring in the listener.
    EXPECT_EQ(seen.at(0), Value("Some Event|1|nil"));
    EXPECT_EQ(seen.at(1), Value("Other|true|2.5"));

    // A negative value with a fraction shows that neither the sign nor the half is lost on the way
    // to the script.
    Conductor::songPosition = -1234.5;
    EXPECT_EQ(run("position"), Value(-1234.5));
    EXPECT_EQ(run("clear"), Value(true));
}

// The menu music comes from the game's own folder.
TEST_F(LuaSongCallbacksTest, ExitSongGoesToTheSongListThroughTheWipe) {
    fs::current_path(previous);
    PlayState::isStoryMode = false;
    // Both flags start as true, so that finding them false afterwards proves that the exit cleared
    // them.
    PlayState::chartingMode = true;
    PlayState::changedDifficulty = true;
    EXPECT_EQ(run("exit", {Value(false)}), done);
    EXPECT_TRUE(state->transitioning);
    EXPECT_FALSE(PlayState::chartingMode);
    EXPECT_FALSE(PlayState::changedDifficulty);
    ASSERT_NE(FlxG::sound->music, nullptr);
    EXPECT_TRUE(FlxG::sound->music->playing());
    EXPECT_EQ(FlxG::sound->music->volume(), 1);
    driver->step();
    EXPECT_EQ(FlxG::state, state);  // the wipe plays first
    driver->step(60);
    EXPECT_NE(std::dynamic_pointer_cast<FreeplayState>(FlxG::state), nullptr);
    fs::current_path(root);
}

TEST_F(LuaSongCallbacksTest, ExitSongWithTheFlagSkipsTheWipeToTheStoryMenu) {
    fs::current_path(previous);
    PlayState::isStoryMode = true;
    EXPECT_EQ(run("exit", {Value(true)}), done);
    EXPECT_TRUE(FlxG::sound->music->playing());
    // One frame is enough here, while the same exit with the wipe is still in the play state after
    // its first frame.
    driver->step();
    EXPECT_NE(std::dynamic_pointer_cast<StoryMenuState>(FlxG::state), nullptr);
    fs::current_path(root);
}

TEST_F(LuaSongCallbacksTest, LoadSongOfAnUnreadableChartKeepsTheSong) {
    Value song = Value(ValueRecord::make({{"song", Value("Current")}}));
    for (const char* name : {"no-such-song", "../../outside/evil", "C:/x"}) {
        SCOPED_TRACE(name);
        PlayState::SONG = song;
        // The script asks for difficulty 2 below. Finding 1 afterwards shows that the difficulty
        // is not touched when the chart cannot be read.
        PlayState::storyDifficulty = 1;
        state->persistentUpdate = true;
        Value result = run("load", {Value(name), Value(2)});
        EXPECT_EQ(result, Value(TambleLua::Function_Continue));  // the function ended there
        EXPECT_EQ(PlayState::SONG, song);
        EXPECT_EQ(PlayState::storyDifficulty, 1);
        EXPECT_TRUE(state->persistentUpdate);
    }
    // The same number of frames lets the wipe finish in the exit test, so a switch that was merely
    // delayed would show up here.
    driver->step(60);
    EXPECT_EQ(FlxG::state, state);
}

TEST_F(LuaSongCallbacksTest, LoadSongWithoutArgumentsReloadsTheCurrentSong) {
    fs::current_path(previous);
    PlayState::SONG = Song::loadFromJson("ablaze", "ablaze");
    ASSERT_FALSE(PlayState::SONG.isNull());
    PlayState::storyDifficulty = 1;
    // Music has to be playing beforehand, or the pause and the zero volume checked below would
    // prove nothing.
    FlxG::sound->playMusic(Paths::music("freakyMenu"));
    state->persistentUpdate = true;
    Value before = PlayState::SONG;
    EXPECT_EQ(run("load"), done);
    EXPECT_FALSE(PlayState::SONG.isNull());
    EXPECT_NE(PlayState::SONG, before);  // read again
    EXPECT_EQ(PlayState::SONG.get("song"), before.get("song"));
    EXPECT_EQ(PlayState::storyDifficulty, 1);
    EXPECT_FALSE(state->persistentUpdate);
    EXPECT_TRUE(FlxG::sound->music->paused());
    EXPECT_EQ(FlxG::sound->music->volume(), 0);
    driver->step(60);
    EXPECT_NE(std::dynamic_pointer_cast<PlayState>(FlxG::state), nullptr);
    // The new state is a PlayState too, so its type alone could not tell a reload from staying in
    // the old one.
    EXPECT_NE(FlxG::state, state);
    fs::current_path(root);
}

TEST_F(LuaSongCallbacksTest, CharactersPreloadByKind) {
    // Without a girlfriend on the stage the kind "gf" adds to none of the maps, which is the
    // "nogf" case below.
    state->gf = nullptr;
    struct Case {
        Value kind;
        const char* name;
        int map;  // 0 player, 1 opponent, 2 girlfriend, -1 none
    };
    // Each case uses a new name because entries stay in the maps, and a repeated name could pass
    // on an earlier case's entry. Nil and the unknown kind "../x" both fall back to the player.
    const Case cases[] = {
        {Value("dad"), "opp", 1}, {Value("DAD"), "opp2", 1},   {Value("bf"), "p1", 0},
        {Value(), "p2", 0},       {Value("boyfriend"), "p3", 0}, {Value("gf"), "nogf", -1},
        {Value("../x"), "p4", 0},
    };
    for (const Case& c : cases) {
        run("character", {Value(c.name), c.kind});
        // All three maps are checked for each name, so a character filed under an additional kind
        // fails as well.
        EXPECT_EQ(state->boyfriendMap->has(c.name), c.map == 0) << c.name;
        EXPECT_EQ(state->dadMap->has(c.name), c.map == 1) << c.name;
        EXPECT_EQ(state->gfMap->has(c.name), c.map == 2) << c.name;
    }
    // With a girlfriend on the stage, any case of "gf" or "girlfriend".
    state->gf = makeRef<Character>(0, 0, "gf");
    run("character", {Value("g1"), Value("GF")});
    run("character", {Value("g2"), Value("Girlfriend")});
    EXPECT_TRUE(state->gfMap->has("g1"));
    EXPECT_TRUE(state->gfMap->has("g2"));
    // A name that climbs out of the trees gives the default character.
    TraceCapture local;
    run("character", {Value("../../outside/evil"), Value("dad")});
    // The map is keyed by the name that was asked for, even though the character stored there is
    // the default one.
    EXPECT_TRUE(state->dadMap->has("../../outside/evil"));
    EXPECT_TRUE(local.contains("Rejected path: "));
}

TEST_F(LuaSongCallbacksTest, EndAndRestartStopTheStateFirst) {
    // One queued event makes the emptying visible when the song ends.
    state->eventNotes.push_back(RecordRef(ValueRecord::make({{"strumTime", Value(1)}})));
    EXPECT_EQ(run("finish"), done);
    EXPECT_TRUE(state->eventNotes.empty());
    EXPECT_TRUE(state->endingSong);
    // Raised again by hand, so that the check after the restart sees the restart's own effect and
    // not something left by the ending.
    state->persistentUpdate = true;
    EXPECT_EQ(run("restart", {Value(true)}), done);
    EXPECT_FALSE(state->persistentUpdate);
}

}  // namespace
