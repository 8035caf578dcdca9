// The chart editor's script host on a running test play: its load texts,
// its 30 globals, its nine functions rooted at the test play, and the test
// play's note-type script step with the tenth-of-a-second life of each host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ClientPrefs.h"
#include "Conductor.h"
#include "Note.h"
#include "Paths.h"
#include "PlayState.h"
#include "StrumNote.h"
#include "TraceCapture.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "editors/EditorLua.h"
#include "editors/EditorPlayState.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"

namespace {

namespace fs = std::filesystem;

// Shares one test play, one headless driver and one temporary folder among the tests. The
// process's current directory is part of the state: script paths are relative, so start() and
// host() move into root, and TearDown moves back.
class EditorLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        PlayState::resetForTests();
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for the tests within one program, so no two fixtures share a folder.
        root = fs::temp_directory_path() / ("editor-lua-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(root / "mods");
        fs::create_directories(root / "outside");
        previous = fs::current_path();
    }
    void TearDown() override {
        // The fixture folder is left before remove_all deletes it, because some platforms refuse
        // to remove a current directory.
        fs::current_path(previous);
        driver.reset();
        // The instance is a weak reference, so this only forgets the test play; the object itself
        // lives on through play until the fixture is destroyed.
        EditorPlayState::instance.reset();
        PlayState::resetForTests();
        Paths::resetForTests();
        Conductor::resetForTests();
        ClientPrefs::resetToDefaults();
        fs::remove_all(root);
    }

    // Takes a path relative to root and makes the folders it needs. It works from any current
    // directory, and the temporary stream closes at the end of its statement, so the text is on
    // disk when the method returns.
    void write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    // Runs the test play from the game's folder (for note skins), then
    // enters the fixture folder for the scripts.
    void start(const std::function<void(EditorPlayState&)>& prepare = nullptr) {
        // The order inside this factory matters: prepare builds its notes while the game's folder
        // is still current, and only then does the directory change, so that the test play looks
        // for its scripts in root.
        driver = std::make_unique<TestDriver>([this, prepare] {
            if (prepare) prepare(*play);
            fs::current_path(root);
            return play;
        });
        driver->step();
        fs::current_path(root);
    }
    // Writes the script and opens a host on it directly, apart from those the test play opens
    // itself. The path handed over stays relative because it reappears in the messages the tests
    // check, such as "mods/good.lua".
    std::unique_ptr<EditorLua> host(const std::string& name, const std::string& code) {
        write("mods/" + name + ".lua", code);
        fs::current_path(root);
        return std::make_unique<EditorLua>("mods/" + name + ".lua");
    }
    // Reads through the driver, so start() must have run first. The list keeps growing during a
    // test, which is why the load test compares it with an earlier count.
    const std::vector<std::pair<std::string, std::string>>& alerts() { return driver->platform().alerts(); }

    fs::path root, previous;
    // Made with the fixture, before the driver exists, so a test can fill its notes and note types
    // before the first frame.
    Ref<EditorPlayState> play = makeRef<EditorPlayState>();
    std::unique_ptr<TestDriver> driver;
    TraceCapture trace;
};

TEST_F(EditorLuaTest, LoadTextsAndFailures) {
    start();
    auto good = host("good", "x = 1");
    EXPECT_NE(good->lua, nullptr);
    EXPECT_TRUE(trace.contains("Lua file loaded succesfully:mods/good.lua"));
    struct Case {
        const char* name;
        const char* code;
        const char* error;
    };
    // Three ways to fail: a text that doesn't compile, an error raised with a string, and an error
    // raised with a table, which has no text of its own and gets a stock one.
    const Case cases[] = {
        {"syntax", "this is not lua (", "mods/syntax.lua:1:"},
        {"raises", "error('nope')", "nope"},
        {"table", "error({})", "(error object is a table value)"},  // a failure like any other
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t before = alerts().size();
        auto failed = host(c.name, c.code);
        EXPECT_EQ(failed->lua, nullptr);
        ASSERT_EQ(alerts().size(), before + 1);
        EXPECT_EQ(alerts().back().first, "Error on .LUA script!");
        EXPECT_NE(alerts().back().second.find(c.error), std::string::npos) << alerts().back().second;
        EXPECT_TRUE(trace.contains("Error on .LUA script! " + alerts().back().second));
        // A host whose load failed has no Lua state, yet a call on it still answers, with the
        // value that means carry on.
        EXPECT_EQ(failed->call("anything", {}), Value(EditorLua::Function_Continue));
        // Stopping a host that never opened must be harmless, as must the second stop of the good
        // one below.
        failed->stop();
    }
    good->stop();
    EXPECT_EQ(good->lua, nullptr);
    good->stop();
}

TEST_F(EditorLuaTest, ThirtyGlobalsAndNoOthers) {
    // Tempo, song and option are set before the host is made, since its script reads the globals
    // while it is being opened.
    Conductor::changeBPM(120);
    PlayState::SONG = Value(ValueRecord::make({{"song", Value("Test")}, {"bpm", Value(120)}, {"speed", Value(1.5)}}));
    ClientPrefs::middleScroll = true;
    start();
    // Nothing here calls onCreate, yet dump returns what it gathered: opening the host runs the
    // whole text first and onCreate after it, so names is filled although it is assigned below the
    // function. rawget bypasses any metatable, so a global that isn't set shows as nil.
    auto editor = host("globals",
                       "seen = {}\n"
                       "function onCreate() for i, n in ipairs(names) do local v = rawget(_G, n)\n"
                       "  seen[i] = type(v) .. ':' .. tostring(v) end end\n"
                       "names = {'Function_Stop', 'Function_Continue', 'inChartEditor', 'curBpm', 'bpm', 'scrollSpeed',\n"
                       "  'crochet', 'stepCrochet', 'songLength', 'songName', 'screenWidth', 'screenHeight',\n"
                       "  'defaultPlayerStrumX0', 'defaultOpponentStrumY3', 'downscroll', 'middlescroll', 'require',\n"
                       "  'luaDebugMode', 'score', 'version', 'botPlay', 'buildTarget', 'curBeat'}\n"
                       "function dump() return seen end");
    // Matches names entry by entry. At 120 beats a minute a beat is 60000 / 120 = 500 ms and a
    // step a quarter of that, 125 ms. require is replaced by false, so a script that calls it
    // raises an error; the last six names are not set at all.
    const char* expected[] = {"number:1",     "number:0",      "boolean:true",  "number:120",   "number:120",
                              "number:1.5",   "number:500",    "number:125",    "number:0",     "string:Test",
                              "number:1280",  "number:720",    "number:0",      "number:0",     "boolean:false",
                              "boolean:true", "boolean:false", "nil:nil",       "nil:nil",      "nil:nil",
                              "nil:nil",      "nil:nil",       "nil:nil"};
    Value seen = editor->call("dump", {});
    ASSERT_TRUE(seen.isArray());
    // Lua counts from 1 and the returned array from 0, so seen[1] in the script is at(0) here.
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(seen.at(i).toString(), expected[i]) << i;
}

// Adds known data and a small script through which each function can be called by name with up to
// four arguments.
class EditorFunctionsTest : public EditorLuaTest {
protected:
    void SetUp() override {
        EditorLuaTest::SetUp();
        start();  // the test play places its four receptors a side
        // A plain 100 by 50 sprite stands in for the test play's own, so the size results can be
        // worked out by hand.
        play->strumLine = makeRef<FlxSprite>();
        play->strumLine->makeGraphic(100, 50);
        // Two rows of unequal length, four keys and one, leave room to test an index past the end
        // of the list and a write past the end of a row.
        play->keysArray = ValueArray::make();
        play->keysArray->push(Value(ValueArray::make({Value(10), Value(11), Value(12), Value(13)})));
        play->keysArray->push(Value(ValueArray::make({Value(20)})));
        // call passes on the function's own result. callDone answers 'done' only if the function
        // returned: an error inside it ends the script call early, and the host then gives
        // Function_Continue. This tells a quiet no-op from a failure.
        editor = host("functions",
                      "function call(name, a, b, c, d) return _G[name](a, b, c, d) end\n"
                      "function callDone(name, a, b, c, d) _G[name](a, b, c, d) return 'done' end");
        ASSERT_NE(editor->lua, nullptr);
    }
    Value call(const std::string& name, std::vector<Value> args = {}) {
        args.insert(args.begin(), Value(name));
        // Pads to the name and four arguments with empty values, so arguments left out count as
        // not given. A fifth argument would be cut off.
        args.resize(5);
        return editor->call("call", args);
    }
    Value callDone(const std::string& name, std::vector<Value> args = {}) {
        args.insert(args.begin(), Value(name));
        args.resize(5);
        return editor->call("callDone", args);
    }

    std::unique_ptr<EditorLua> editor;
};

TEST_F(EditorFunctionsTest, PathsStartAtTheTestPlay) {
    play->songHits = 7;
    EXPECT_EQ(call("getProperty", {Value("songHits")}), Value(7));
    EXPECT_EQ(call("getProperty", {Value("strumLine.width")}), Value(100));
    EXPECT_EQ(call("getProperty", {Value("unspawnNotes.length")}), Value(0));
    EXPECT_EQ(call("getProperty", {Value("nothing.at.all")}), Value());
    EXPECT_EQ(callDone("setProperty", {Value("strumLine.alpha"), Value(0.5)}), Value("done"));
    EXPECT_EQ(play->strumLine->alpha(), 0.5);
    // combo is a whole number, so 3.9 loses its fraction and is stored as 3.
    EXPECT_EQ(callDone("setProperty", {Value("combo"), Value(3.9)}), Value("done"));
    EXPECT_EQ(play->combo, 3);
    // An undeclared name ends the function; a write through nothing does nothing.
    EXPECT_EQ(callDone("setProperty", {Value("noSuchField"), Value(1)}), Value(EditorLua::Function_Continue));
    EXPECT_EQ(callDone("setProperty", {Value("nothing.x"), Value(1)}), Value("done"));
}

TEST_F(EditorFunctionsTest, ElementRule) {
    // A known scale makes the empty answer for "scale.x" below telling: the value exists, and only
    // the unsplit name keeps it from being found.
    play->opponentStrums->members[1]->scale->x = 0.4;
    play->opponentStrums->members[1]->x = 42;
    struct Case {
        const char* field;
        int index;
        Value key, expected;
    };
    const Case cases[] = {
        {"keysArray", 0, Value(3), Value(13)},     // a whole key indexes the entry
        {"keysArray", 0, Value(300), Value()},     // other numbers are field names
        {"keysArray", 0, Value(2.5), Value()},
        {"keysArray", 0, Value("length"), Value(4)},
        {"keysArray", 5, Value(0), Value()},       // past the end
        {"opponentStrums", 1, Value("x"), Value(42)},
        {"opponentStrums", 1, Value("scale.x"), Value()},  // one field name, never split
        {"opponentStrums", 9, Value("x"), Value()},
        {"strumLine", 0, Value("x"), Value()},     // not a group or a list
        {"nothing", 0, Value("x"), Value()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call("getPropertyFromGroup", {Value(c.field), Value(c.index), c.key}), c.expected)
            << c.field << " " << c.index << " " << c.key.toString();
    // Row 1 holds the single key 20, so writing index 2 makes the row longer instead of being
    // dropped.
    callDone("setPropertyFromGroup", {Value("keysArray"), Value(1), Value(2), Value(22)});
    EXPECT_EQ(play->keysArray->at(1).at(2), Value(22));
    callDone("setPropertyFromGroup", {Value("opponentStrums"), Value(2), Value("alpha"), Value(0.25)});
    EXPECT_EQ(play->opponentStrums->members[2]->alpha(), 0.25);
    // A list index past the end is different: the write is ignored and no row is added.
    EXPECT_EQ(callDone("setPropertyFromGroup", {Value("keysArray"), Value(9), Value(0), Value(1)}), Value("done"));
    EXPECT_EQ(play->keysArray->size(), 2u);
}

TEST_F(EditorFunctionsTest, RemovalRule) {
    // References held here keep the receptors readable after the group lets go of them.
    Ref<StrumNote> first = play->opponentStrums->members[0];
    Ref<StrumNote> second = play->opponentStrums->members[1];
    // With no third argument the receptor is destroyed as well as taken out, and the group closes
    // up from four to three, so index 0 then names the second one.
    callDone("removeFromGroup", {Value("opponentStrums"), Value(0)});
    EXPECT_FALSE(first->alive);
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_EQ(play->opponentStrums->members.size(), 3u);
    // Kept: a flag is a number whose integer part is not 0.
    callDone("removeFromGroup", {Value("opponentStrums"), Value(0), Value(1.5)});
    EXPECT_TRUE(second->alive);
    EXPECT_FALSE(second->isDestroyed());
    EXPECT_EQ(play->opponentStrums->members.size(), 2u);
    callDone("removeFromGroup", {Value("opponentStrums"), Value(0), Value(0.5)});  // 0.5 is false
    EXPECT_EQ(play->opponentStrums->members.size(), 1u);
    Value firstKeys = play->keysArray->at(0);
    callDone("removeFromGroup", {Value("keysArray"), Value(0)});
    ASSERT_EQ(play->keysArray->size(), 1u);
    // The later row has moved down to index 0; the list is shortened, not left with a gap.
    EXPECT_NE(play->keysArray->at(0), firstKeys);
    for (const char* field : {"opponentStrums", "keysArray", "strumLine", "nothing"})
        EXPECT_EQ(callDone("removeFromGroup", {Value(field), Value(40)}), Value("done")) << field;
}

TEST_F(EditorFunctionsTest, ColoursAndSpriteSizes) {
    EXPECT_EQ(call("getColorFromHex", {Value("FF0000")}), call("getColorFromHex", {Value("0xFFFF0000")}));
    // Six digits without a prefix gain full opacity: FF0000 becomes 0xFFFF0000, which is -65536 as
    // a signed 32-bit number. With 0x in front the digits are taken as they stand, so 0xFF0000
    // keeps an alpha of 0.
    EXPECT_EQ(call("getColorFromHex", {Value("FF0000")}), Value(static_cast<std::int32_t>(0xFFFF0000u)));
    EXPECT_EQ(call("getColorFromHex", {Value("0xFF0000")}), Value(0x00FF0000));
    // Only a width is given, so 200 / 100 = 2 scales both sides and the height goes from 50 to
    // 100.
    callDone("setGraphicSize", {Value("strumLine"), Value(200)});
    EXPECT_EQ(play->strumLine->width, 200);
    EXPECT_EQ(play->strumLine->height, 100);  // the aspect kept
    // Here the missing vertical scale counts as 0, not as the horizontal one. The width is worked
    // out from the 100-pixel graphic, 3 * 100 = 300, not from the 200 set before.
    callDone("scaleObject", {Value("strumLine"), Value(3)});
    EXPECT_EQ(play->strumLine->scale->x, 3);
    EXPECT_EQ(play->strumLine->scale->y, 0);
    EXPECT_EQ(play->strumLine->width, 300);
    // Changing the scale alone leaves the hitbox at 300 wide; updateHitbox is what brings it back
    // to 100.
    play->strumLine->scale->set(1, 1);
    callDone("updateHitbox", {Value("strumLine")});
    EXPECT_EQ(play->strumLine->width, 100);
    // Not sprites: nothing.
    for (const char* name : {"songHits", "nothing", "opponentStrums"}) {
        EXPECT_EQ(callDone("setGraphicSize", {Value(name), Value(10)}), Value("done"));
        EXPECT_EQ(callDone("scaleObject", {Value(name), Value(2), Value(2)}), Value("done"));
        EXPECT_EQ(callDone("updateHitbox", {Value(name)}), Value("done"));
    }
}

// The test play's step: one host per note type with a script in the mod
// folders, restyling the notes of its type; none for the other types or for
// a type whose path leaves the trees; each closed after 0.1 s.
TEST_F(EditorLuaTest, NoteTypeScriptsRunDuringCreationAndCloseAfterATenthOfASecond) {
    write("mods/MyMod/custom_notetypes/Poison Note.lua",
          "function onCreate()\n"
          "  for i = 0, getProperty('unspawnNotes.length') - 1 do\n"
          "    if getPropertyFromGroup('unspawnNotes', i, 'noteType') == 'Poison Note' then\n"
          "      setPropertyFromGroup('unspawnNotes', i, 'alpha', 0.25) end end\n"
          "  print('POISON READY ' .. tostring(inChartEditor))\n"
          "end\n"
          "function alive() return 'yes' end");
    // A script that really exists where "../../outside/x" leads from mods/custom_notetypes, so its
    // silence shows the path was refused and not merely missing.
    write("outside/x.lua", "print('OUTSIDE RAN')");
    Paths::currentModDirectory = "MyMod";
    std::vector<Ref<Note>> made;
    // The notes join the list before the test play is created, because the script's onCreate walks
    // unspawnNotes at that moment.
    start([&](EditorPlayState& state) {
        for (const char* type : {"Poison Note", "Plain", ""}) {
            auto note = makeRef<Note>(100, 0);
            note->noteType = type;
            state.unspawnNotes.push_back(note);
            made.push_back(note);
        }
        // This map, not the notes, names the types to look up. "Plain" has no script and the last
        // two leave the folders, so four entries give one host.
        for (const char* type : {"Poison Note", "Plain", "../../x", "../../outside/x"})
            state.noteTypeMap->set(Value(type), Value(true));
    });
    EXPECT_TRUE(trace.contains("POISON READY true"));
    EXPECT_FALSE(trace.contains("OUTSIDE RAN"));
    EXPECT_TRUE(trace.contains("Rejected path: "));
    EXPECT_EQ(made[0]->alpha(), 0.25);
    EXPECT_EQ(made[1]->alpha(), 1);
    EXPECT_EQ(play->noteTypeMap, nullptr);
    ASSERT_EQ(play->scriptHosts().size(), 1u);
    // A shared reference keeps the host readable after the test play drops it from its list.
    std::shared_ptr<EditorLua> host = play->scriptHosts()[0];
    EXPECT_NE(host->lua, nullptr);
    // At 60 frames a second three steps are 0.05 s, within the host's life; the four below bring
    // it to about 0.117 s.
    driver->step(3);
    EXPECT_NE(host->lua, nullptr);
    driver->step(4);  // past 0.1 s
    EXPECT_EQ(host->lua, nullptr);
    EXPECT_TRUE(play->scriptHosts().empty());
}

// The content pack's own note-type script, from the game's folder.
TEST_F(EditorLuaTest, TheContentPacksPoisonNotesAreRestyledByTheirScript) {
    std::vector<Ref<Note>> made;
    // Doesn't use start(), which would move to the fixture folder: the content pack's script is
    // found from the game's folder.
    driver = std::make_unique<TestDriver>([&] {
        for (const auto& [type, mustPress] :
             std::vector<std::pair<const char*, bool>>{{"Poison Note", true}, {"Poison Note", false}, {"", true}}) {
            auto note = makeRef<Note>(100, 1);
            note->noteType = type;
            note->mustPress = mustPress;
            play->unspawnNotes.push_back(note);
            made.push_back(note);
        }
        play->noteTypeMap->set(Value("Poison Note"), Value(true));
        return play;
    });
    driver->step();
    ASSERT_EQ(play->scriptHosts().size(), 1u);
    EXPECT_TRUE(trace.contains("Lua file loaded succesfully:mods/custom_notetypes/Poison Note.lua"));
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(made[i]->texture(), "POISONNOTE_assets") << i;
        EXPECT_TRUE(made[i]->hitCausesMiss) << i;
    }
    // Both poison notes get the texture and the miss, but only the player's is set to be ignored;
    // the opponent's is not.
    EXPECT_TRUE(made[0]->ignoreNote);
    EXPECT_FALSE(made[1]->ignoreNote);
    EXPECT_EQ(made[2]->texture(), "");
    EXPECT_FALSE(made[2]->hitCausesMiss);
}

TEST_F(EditorLuaTest, AHostStillOpenWhenTheTestPlayEndsIsClosedThen) {
    write("mods/custom_notetypes/Slow.lua", "function onCreate() end");
    start([](EditorPlayState& state) { state.noteTypeMap->set(Value("Slow"), Value(true)); });
    ASSERT_EQ(play->scriptHosts().size(), 1u);
    std::shared_ptr<EditorLua> host = play->scriptHosts()[0];
    ASSERT_NE(host->lua, nullptr);
    // Only the first frame has run, so the tenth of a second isn't over and the closing must come
    // from destroy itself.
    play->destroy();
    EXPECT_EQ(host->lua, nullptr);
}

TEST_F(EditorLuaTest, AScriptThatFailsToLoadLeavesTheTestPlayRunning) {
    write("mods/custom_notetypes/Broken.lua", "this is not lua (");
    start([](EditorPlayState& state) { state.noteTypeMap->set(Value("Broken"), Value(true)); });
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].first, "Error on .LUA script!");
    // Ten frames, about 0.167 s, carry the run past the moment at which script hosts are closed.
    driver->step(10);
    EXPECT_EQ(EditorPlayState::instance.lock(), play);
}

}  // namespace
