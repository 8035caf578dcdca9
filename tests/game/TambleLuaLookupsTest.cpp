// What the callbacks share: name tables, objects by tag and dotted path on a
// running play state, tween and timer tags, and the host's debug output.
#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>

#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "DebugLuaText.h"
#include "ModchartSprite.h"
#include "ModchartText.h"
#include "Paths.h"
#include "PlayState.h"
#include "RunningPlayState.h"
#include "TambleLua.h"
#include "TraceCapture.h"
#include "WeekData.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxTimer.h"
#include "test/TestDriver.h"

namespace {

// Runs the lookups against a play state that is really running and keeps everything traced
// meanwhile. The capture is a member, so it exists before SetUp starts the state and lasts for the
// whole test.
class TambleLuaLookupsTest : public RunningPlayStateTest {
protected:
    TraceCapture trace;
};

TEST_F(TambleLuaLookupsTest, WhileDeadFieldNamesReachTheGameOverOverlay) {
    Value overlay = GameOverInstance::make();
    auto stateText = makeRef<FlxText>(0, 0, 0, "state");
    // A text found only on the play state, so the text lookup can be told apart from the others
    // while the overlay is open.
    state->botplayTxt = stateText;
    Value stateMembers = Reflect::getProperty(Value(state), "members");
    Value overlayMembers = Reflect::getProperty(overlay, "members");
    ASSERT_TRUE(overlayMembers.isArray());
    // Both objects have a field called "members". The table below proves something only if the two
    // arrays differ.
    ASSERT_NE(overlayMembers, stateMembers);

    struct Case {
        bool dead, overlayOpen;
        Value instance, members;
    };
    // Only the last row reaches the overlay: the player must be dead and the overlay open. Either
    // one alone leaves lookups on the play state.
    const Case cases[] = {
        {false, false, Value(state), stateMembers},
        {false, true, Value(state), stateMembers},
        {true, false, Value(state), stateMembers},  // dead, the overlay not open yet
        {true, true, overlay, overlayMembers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dead " << c.dead << " overlay " << c.overlayOpen);
        state->isDead = c.dead;
        // Opening with a null value stands for no overlay being open.
        GameOverInstance::open(c.overlayOpen ? overlay : Value());
        EXPECT_EQ(TambleLua::getInstance(), c.instance);
        EXPECT_EQ(TambleLua::getObjectDirectly("members"), c.members);
        // The last name of a path is left for the caller to read or write, so the lookup stops at
        // the object that holds "length", which is the members array.
        EXPECT_EQ(TambleLua::getPropertyLoopThingWhatever({"members", "length"}), c.members);
        EXPECT_EQ(TambleLua::tweenShit("t", "members"), c.members);
        // Texts are always the play state's.
        EXPECT_EQ(TambleLua::getTextObject("botplayTxt"), stateText);
    }
    // A tag still beats the overlay's field.
    auto tagged = makeRef<ModchartSprite>();
    state->modchartSprites->set(Value("members"), Value(tagged));
    // The last row has left the player dead and the overlay open, so without the tag this name
    // would still give the overlay's members.
    EXPECT_EQ(TambleLua::getObjectDirectly("members").asObject(), tagged);
    // Put back so that the running state is not torn down as a dead one.
    state->isDead = false;
}

TEST_F(TambleLuaLookupsTest, FrameTypesPickTheAtlasReader) {
    // The content pack's "alphabet" is a Sparrow sheet: only the Sparrow
    // types find frames for it.
    const std::pair<const char*, bool> cases[] = {
        {"sparrow", true}, {"", true},          {"anything", true},     {"Packer ", false}, {"pac", false},
        {"tex", false},    {"TEXTURE", false},  {"textureatlas_noaa", false},
    };
    // A false row shows that another reader was picked, since that reader finds nothing for this
    // sheet. Case and outer blanks do not matter ("Packer ", "TEXTURE"), and an unknown or empty
    // type falls back to Sparrow.
    for (const auto& [type, found] : cases) {
        // A new sprite for each type, so frames left by an earlier row cannot pass for a result.
        auto sprite = makeRef<ModchartSprite>();
        TambleLua::loadFrames(sprite, "alphabet", type);
        EXPECT_EQ(sprite->frames != nullptr, found) << type;
    }
    // A null sprite must be ignored; getting past this call is the whole check.
    TambleLua::loadFrames(nullptr, "alphabet", "sparrow");
}

TEST_F(TambleLuaLookupsTest, TagResetsRemoveFromTheMembersTheObjectWasAddedTo) {
    // Three situations: a sprite that was created but not added, one added to the play state and
    // one added to another group. Each must be destroyed and taken out of the right list.
    auto never = makeRef<ModchartSprite>();
    auto onState = makeRef<ModchartSprite>();
    auto onOverlay = makeRef<ModchartSprite>();
    auto overlay = makeRef<FlxTypedGroup<FlxBasic>>();
    state->add(onState);
    // Adding to a group does not set these by itself here, so the test fills in wasAdded and
    // container, which tell the reset where to remove the sprite from.
    onState->wasAdded = true;
    onState->container = state;
    overlay->add(onOverlay);
    onOverlay->wasAdded = true;
    onOverlay->container = overlay;
    state->modchartSprites->set(Value("never"), Value(never));
    state->modchartSprites->set(Value("state"), Value(onState));
    state->modchartSprites->set(Value("overlay"), Value(onOverlay));
    // Counted after onState was added: resetting "never" must leave the number alone, and
    // resetting "state" must lower it by one.
    std::size_t members = state->members.size();

    TambleLua::resetSpriteTag("never");
    EXPECT_TRUE(never->isDestroyed());
    EXPECT_EQ(state->members.size(), members);
    TambleLua::resetSpriteTag("state");
    EXPECT_TRUE(onState->isDestroyed());
    EXPECT_FALSE(state->contains(onState));
    EXPECT_EQ(state->members.size(), members - 1);
    TambleLua::resetSpriteTag("overlay");
    EXPECT_FALSE(overlay->contains(onOverlay));
    EXPECT_EQ(overlay->members.size(), 0u);
    for (const char* tag : {"never", "state", "overlay"}) EXPECT_FALSE(state->modchartSprites->has(tag)) << tag;
    // The tag is already gone, so a second reset must do nothing.
    TambleLua::resetSpriteTag("overlay");

    // Texts have their own map and their own reset but follow the same rules.
    auto text = makeRef<ModchartText>(1, 2, "hello", 300);
    state->add(text);
    text->wasAdded = true;
    text->container = state;
    state->modchartTexts->set(Value("t"), Value(text));
    TambleLua::resetTextTag("t");
    EXPECT_TRUE(text->isDestroyed());
    EXPECT_FALSE(state->contains(text));
    EXPECT_FALSE(state->modchartTexts->has(Value("t")));
}

TEST_F(TambleLuaLookupsTest, ScriptObjectsStartWithTheirDefaults) {
    for (bool smooth : {true, false}) {
        // Sprites read this setting when they are made, so it has to be changed before each one.
        ClientPrefs::globalAntialiasing = smooth;
        auto sprite = makeRef<ModchartSprite>();
        EXPECT_EQ(sprite->x, 0);
        EXPECT_EQ(sprite->y, 0);
        EXPECT_EQ(sprite->antialiasing, smooth);
        EXPECT_FALSE(sprite->wasAdded);
        EXPECT_EQ(sprite->frames, nullptr);
    }
    // Undoes the loop, which ends with smoothing off.
    ClientPrefs::resetToDefaults();
    auto placed = makeRef<ModchartSprite>(-3.5, 7);
    EXPECT_EQ(placed->x, -3.5);
    EXPECT_EQ(placed->y, 7);
    // Scripts reach these fields by name, so the name must lead to the same C++ field that is read
    // on the next line.
    Reflect::setProperty(Value(placed), "wasAdded", Value(true));
    EXPECT_TRUE(placed->wasAdded);
    EXPECT_EQ(Reflect::getProperty(Value(placed), "antialiasing"), Value(ClientPrefs::globalAntialiasing));

    auto text = makeRef<ModchartText>(10, 20, "hello", 300);
    EXPECT_FALSE(text->wasAdded);
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(text->font(), Paths::font("vcr.ttf"));
    EXPECT_EQ(text->size(), 16);
    // The mask makes the comparison unsigned, whatever sign the stored colour has: opaque white is
    // eight F digits.
    EXPECT_EQ(text->color() & 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(text->alignment(), "center");
    EXPECT_EQ(text->borderStyle(), FlxTextBorderStyle::OUTLINE);
    EXPECT_EQ(text->borderColor(), 0xFF000000u);
    EXPECT_EQ(text->borderSize(), 2);
    ASSERT_NE(text->ownCameras(), nullptr);
    // The text has a camera list of its own holding just the HUD camera; with a scroll factor of 0
    // it stays put when the camera moves.
    EXPECT_EQ(*text->ownCameras(), std::vector<Ref<FlxCamera>>{state->camHUD});
    EXPECT_EQ(text->scrollFactor->x, 0);
    EXPECT_EQ(text->scrollFactor->y, 0);
    const ClassInfo* cls = ClassRegistry::resolve("ModchartText");
    ASSERT_NE(cls, nullptr);
    Reflect::setProperty(Value(text), "wasAdded", Value(true));
    EXPECT_TRUE(text->wasAdded);
    EXPECT_EQ(Reflect::getProperty(Value(text), "borderSize"), Value(2));
}

TEST_F(TambleLuaLookupsTest, WithoutAPlayStateLookupsGiveNothing) {
    // Made while the play state still exists and kept after it, with its debug flag on so that
    // luaTrace does not hold the line back.
    auto host = loadScript("quiet", "function onCreate() luaDebugMode = true end");
    // The driver goes first and takes the running game with it; the reset then clears what
    // PlayState keeps in statics. After both there is no state left to look anything up on.
    driver.reset();
    PlayState::resetForTests();
    // With no play state there is no on-screen list to add to, so the line goes to the trace only.
    host->luaTrace("only traced");
    EXPECT_TRUE(trace.contains("only traced"));
    EXPECT_TRUE(TambleLua::getInstance().isNull());
    EXPECT_TRUE(TambleLua::getObjectDirectly("camHUD").isNull());
    EXPECT_TRUE(TambleLua::tweenShit("tag", "camHUD.zoom").isNull());
    EXPECT_EQ(TambleLua::cameraFromString("hud"), nullptr);
    EXPECT_EQ(TambleLua::getTextObject("x"), nullptr);
    // Neither call returns anything to check; they must cope with there being no tag maps.
    TambleLua::cancelTween("tag");
    TambleLua::cancelTimer("tag");
    // A plain name table, which needs no play state.
    EXPECT_EQ(TambleLua::blendModeFromString("add"), BlendMode::ADD);
}

TEST_F(TambleLuaLookupsTest, DebugOutputFollowsTheCallingScriptsFlags) {
    const char* flags = "function flags(d, w) luaDebugMode = d luaDeprecatedWarnings = w end";
    auto hostOwner = loadScript("flags", flags);
    // A second script with the same function. Its flags are switched on for every row, so if
    // luaTrace read the flags of the wrong script, the lines that should stay hidden would appear.
    auto other = loadScript("flags", flags);
    TambleLua& host = *hostOwner;
    ASSERT_NE(host.lua, nullptr);

    struct Case {
        bool debugMode, warnings, ignoreCheck, deprecated, shown;
    };
    // An ordinary line needs debug mode or ignoreCheck. A deprecated one needs the warnings flag
    // on top of debug mode: with either of the two off it stays hidden.
    const Case cases[] = {
        {false, true, false, false, false}, {true, true, false, false, true},   {false, false, true, false, true},
        {true, true, false, true, true},    {true, false, false, true, false},  {false, true, false, true, false},
    };
    int count = 0;
    for (const Case& c : cases) {
        std::string text = "line " + std::to_string(++count);
        host.call("flags", {Value(c.debugMode), Value(c.warnings)});
        other->call("flags", {Value(true), Value(true)});
        host.luaTrace(text, c.ignoreCheck, c.deprecated);
        bool onScreen = false;
        for (const auto& line : state->luaDebugGroup->members)
            if (line && line->text() == text) onScreen = true;
        EXPECT_EQ(onScreen, c.shown) << text;
        EXPECT_EQ(trace.contains(text), c.shown) << text;
    }
}

// The 81 globals, in their order, as a script made on the running play state
// reads them: "type:value".
class TambleLuaGlobalsTest : public RunningPlayStateTest {
protected:
    // The base goes first because it starts the play state; the values set here then replace
    // whatever that start left behind, so that each entry in the table has one known answer.
    void SetUp() override {
        RunningPlayStateTest::SetUp();
        ClientPrefs::resetToDefaults();
        CoolUtil::difficulties = {"Easy", "Normal", "Hard"};
        WeekData::weeksList = {"tutorial", "week1"};
        // 150 beats a minute make a beat of 60000 / 150 = 400 ms and a step of a quarter of that,
        // 100 ms: the crochet and stepCrochet in the table.
        Conductor::changeBPM(150);
        // player3 is null on purpose, which is why gfName is expected as "nil:nil".
        PlayState::SONG = Value(ValueRecord::make({{"song", Value("Test Song")}, {"bpm", Value(150)},
                                                   {"speed", Value(2.5)}, {"player1", Value("bf")},
                                                   {"player2", Value("dad")}, {"player3", Value()}}));
    }
    void TearDown() override {
        WeekData::resetForTests();
        // Music is started by the mid-song run only, so both pointers are checked first. It is
        // stopped before the base takes the game down.
        if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->stop();
        RunningPlayStateTest::TearDown();
    }

    // What a fresh script sees of each global.
    std::vector<std::string> seen(const std::vector<std::pair<std::string, std::string>>& globals) {
        // The script sets score itself, yet the table expects "number:0": the host fills in its
        // globals after the script's top level has run. The dump turns every value into text, so a
        // nil global gives "nil:nil" and leaves no hole in the returned list; rawget reads the
        // global table directly.
        auto host = loadScript("dump",
                               "score = 'mine'\n"
                               "function dump(names) local out = {} for i, n in ipairs(names) do\n"
                               "  local v = rawget(_G, n) out[i] = type(v) .. ':' .. tostring(v) end return out end\n");
        auto names = ValueArray::make();
        for (const auto& [name, value] : globals) names->push(Value(name));
        Value result = host->call("dump", {Value(names)});
        std::vector<std::string> out;
        // Lua fills the list from 1, but it is read here from 0, in the order of the names passed
        // in.
        for (std::size_t i = 0; i < globals.size(); ++i) out.push_back(result.at(i).toString());
        return out;
    }

    // Lists the expected globals in order. Only the song length is passed in, because it is the
    // one entry that differs between the two runs.
    static std::vector<std::pair<std::string, std::string>> expected(const std::string& songLength) {
        // Most entries follow from SetUp, the preferences' defaults or the story indexes set by
        // the test. "require" is expected as the value false, so scripts do not find Lua's own
        // loading function there.
        std::vector<std::pair<std::string, std::string>> table = {
            {"Function_Stop", "number:1"}, {"Function_Continue", "number:0"}, {"luaDebugMode", "boolean:false"},
            {"luaDeprecatedWarnings", "boolean:true"}, {"inChartEditor", "boolean:false"},
            {"curBpm", "number:150"}, {"bpm", "number:150"}, {"scrollSpeed", "number:2.5"},
            {"crochet", "number:400"}, {"stepCrochet", "number:100"}, {"songLength", songLength},
            {"songName", "string:Test Song"}, {"startedCountdown", "boolean:false"},
            {"isStoryMode", "boolean:false"}, {"difficulty", "number:2"}, {"difficultyName", "string:Hard"},
            {"weekRaw", "number:1"}, {"week", "string:week1"}, {"seenCutscene", "boolean:false"},
            {"require", "boolean:false"}, {"cameraX", "number:0"}, {"cameraY", "number:0"},
            {"screenWidth", "number:1280"}, {"screenHeight", "number:720"}, {"curBeat", "number:0"},
            {"curStep", "number:0"}, {"score", "number:0"}, {"misses", "number:0"}, {"hits", "number:0"},
            {"rating", "number:0"}, {"ratingName", "string:"}, {"ratingFC", "string:"},
            {"version", "string:0.5.2h"}, {"inGameOver", "boolean:false"}, {"mustHitSection", "boolean:false"},
            {"altAnim", "boolean:false"}, {"gfSection", "boolean:false"}, {"healthGainMult", "number:1"},
            {"healthLossMult", "number:1"}, {"instakillOnMiss", "boolean:false"}, {"botPlay", "boolean:false"},
            {"practice", "boolean:false"},
        };
        // Four names for each of four lanes add 16 entries to the 42 above, and the 23 below make
        // up the 81.
        for (int lane = 0; lane < 4; ++lane)
            for (const char* name :
                 {"defaultPlayerStrumX", "defaultPlayerStrumY", "defaultOpponentStrumX", "defaultOpponentStrumY"})
                table.emplace_back(name + std::to_string(lane), "number:0");
        const std::pair<std::string, std::string> rest[] = {
            {"defaultBoyfriendX", "number:770"}, {"defaultBoyfriendY", "number:100"},
            {"defaultOpponentX", "number:100"}, {"defaultOpponentY", "number:100"},
            {"defaultGirlfriendX", "number:400"}, {"defaultGirlfriendY", "number:130"},
            {"boyfriendName", "string:bf"}, {"dadName", "string:dad"}, {"gfName", "nil:nil"},
            {"downscroll", "boolean:false"}, {"middlescroll", "boolean:false"}, {"framerate", "number:60"},
            {"ghostTapping", "boolean:true"}, {"hideHud", "boolean:false"}, {"timeBarType", "string:Time Left"},
            {"scoreZoom", "boolean:true"}, {"cameraZoomOnBeat", "boolean:true"}, {"flashingLights", "boolean:true"},
            {"noteOffset", "number:0"}, {"healthBarAlpha", "number:1"}, {"noResetButton", "boolean:false"},
            {"lowQuality", "boolean:false"}, {"buildTarget", "string:windows"},
        };
        table.insert(table.end(), std::begin(rest), std::end(rest));
        return table;
    }
};

// A host made mid-song gets the same starting values; only the values read
// from the game (here the music's length) follow the game.
TEST_F(TambleLuaGlobalsTest, AtCreationAndMidSong) {
    PlayState::storyDifficulty = 2;
    PlayState::storyWeek = 1;
    for (bool midSong : {false, true}) {
        SCOPED_TRACE(midSong ? "mid-song" : "at creation");
        std::string songLength = "number:0";
        if (midSong) {
            // These five are changed so that a host copying them from the game would be noticed:
            // the table still expects zeros and a countdown that has not started.
            state->songScore = 1234;
            state->songMisses = 5;
            state->startedCountdown = true;
            state->curBeat = 40;
            state->curStep = 160;
            // Played at volume 0, since only the length matters.
            FlxG::sound->playMusic(Paths::music("freakyMenu"), 0);
            // Ensures that the mid-song length really differs from the "number:0" expected at
            // creation.
            ASSERT_GT(FlxG::sound->music->length(), 1000);  // milliseconds
            std::ostringstream length;
            // 17 digits are enough to carry a double through text without loss.
            length << "number:" << std::setprecision(17) << FlxG::sound->music->length();
            songLength = length.str();
        }
        auto table = expected(songLength);
        ASSERT_EQ(table.size(), 81u);
        auto values = seen(table);
        for (std::size_t i = 0; i < table.size(); ++i) {
            std::string got = values[i];
            // The 7 skipped characters are "number:".
            if (table[i].first == "songLength" && midSong) {
                // Lua prints 14 digits: compare the numbers.
                EXPECT_NEAR(std::stod(got.substr(7)), std::stod(table[i].second.substr(7)), 1e-6);
                continue;
            }
            EXPECT_EQ(got, table[i].second) << table[i].first;
        }
    }
}

TEST_F(TambleLuaGlobalsTest, IndexesOutsideTheListsGiveNil) {
    struct Case {
        int difficulty, week;
        const char *difficultyName, *weekName;
    };
    // There are three difficulties and two weeks, so 3 and 2 are the first positions past the end,
    // and -1 lies before the start. The raw numbers are still handed on as they are; only the
    // names become nil.
    const Case cases[] = {
        {0, 0, "string:Easy", "string:tutorial"}, {2, 1, "string:Hard", "string:week1"},
        {3, 2, "nil:nil", "nil:nil"},             {-1, -1, "nil:nil", "nil:nil"},
    };
    for (const Case& c : cases) {
        PlayState::storyDifficulty = c.difficulty;
        PlayState::storyWeek = c.week;
        // seen uses the names alone, so the value halves are left empty.
        auto values = seen({{"difficulty", ""}, {"difficultyName", ""}, {"weekRaw", ""}, {"week", ""}});
        EXPECT_EQ(values[0], "number:" + std::to_string(c.difficulty));
        EXPECT_EQ(values[1], c.difficultyName) << c.difficulty;
        EXPECT_EQ(values[2], "number:" + std::to_string(c.week));
        EXPECT_EQ(values[3], c.weekName) << c.week;
    }
}

}  // namespace
