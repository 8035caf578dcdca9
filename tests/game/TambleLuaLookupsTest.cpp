// What the callbacks share: name tables, objects by tag and dotted path on a
// running play state, tween and timer tags, and the host's debug output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "DebugLuaText.h"
#include "ModchartSprite.h"
#include "ModchartText.h"
#include "Paths.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "TraceCapture.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/FlxCamera.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxTimer.h"
#include "test/TestDriver.h"

namespace {

class TambleLuaLookupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        PlayState::resetForTests();
        driver = std::make_unique<TestDriver>([s = state] { return s; });
        driver->step();
    }
    void TearDown() override {
        driver.reset();
        PlayState::resetForTests();
    }

    Ref<PlayState> state = makeRef<PlayState>();
    std::unique_ptr<TestDriver> driver;
    TraceCapture trace;
};

TEST_F(TambleLuaLookupsTest, BlendNamesAreTrimmedAndLowered) {
    const std::pair<const char*, BlendMode> cases[] = {
        {"add", BlendMode::ADD},           {" Add ", BlendMode::ADD},          {"alpha", BlendMode::ALPHA},
        {"darken", BlendMode::DARKEN},     {"difference", BlendMode::DIFFERENCE}, {"erase", BlendMode::ERASE},
        {"hardlight", BlendMode::HARDLIGHT}, {"invert", BlendMode::INVERT},  {"layer", BlendMode::LAYER},
        {"lighten", BlendMode::LIGHTEN},   {"MULTIPLY", BlendMode::MULTIPLY}, {"overlay", BlendMode::OVERLAY},
        {"screen", BlendMode::SCREEN},     {"shader", BlendMode::SHADER},     {"subtract\t", BlendMode::SUBTRACT},
        {"normal", BlendMode::NORMAL},     {"", BlendMode::NORMAL},           {"glow", BlendMode::NORMAL},
    };
    for (const auto& [name, mode] : cases) EXPECT_EQ(TambleLua::blendModeFromString(name), mode) << name;
}

TEST_F(TambleLuaLookupsTest, EaseNamesGiveTheirCurvesAndLinearOtherwise) {
    for (const std::string& name : FlxEase::names()) {
        std::string lower;
        for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(TambleLua::getFlxEaseByString(lower), FlxEase::byName(name)) << name;
    }
    EXPECT_EQ(FlxEase::names().size(), 37u);  // the 36 curves and linear
    const std::pair<const char*, EaseCurve> cases[] = {
        {"QuadInOut", &FlxEase::quadInOut}, {"smoothStepOut", &FlxEase::smoothStepOut},
        {" sineIn ", &FlxEase::sineIn},     {"smootherstepinout", &FlxEase::smootherStepInOut},
        {"linear", &FlxEase::linear},       {"", &FlxEase::linear},
        {"quad", &FlxEase::linear},         {"quad in", &FlxEase::linear},
    };
    for (const auto& [name, curve] : cases) EXPECT_EQ(TambleLua::getFlxEaseByString(name), curve) << name;
}

TEST_F(TambleLuaLookupsTest, CameraNamesAreLoweredNotTrimmed) {
    const std::pair<const char*, Ref<FlxCamera>> cases[] = {
        {"camhud", state->camHUD},  {"hud", state->camHUD},     {"HUD", state->camHUD},
        {"CamHud", state->camHUD},  {" hud", state->camGame},   {"camother", state->camOther},
        {"other", state->camOther}, {"OTHER", state->camOther}, {"", state->camGame},
        {"camgame", state->camGame},
    };
    ASSERT_NE(state->camHUD, nullptr);
    for (const auto& [name, camera] : cases) EXPECT_EQ(TambleLua::cameraFromString(name), camera) << name;
}

TEST_F(TambleLuaLookupsTest, TagsComeBeforeFieldsAndTextsWinInTweens) {
    auto sprite = makeRef<ModchartSprite>(5, 6);
    auto text = makeRef<FlxText>(0, 0, 0, "text");
    auto onlyText = makeRef<FlxText>(0, 0, 0, "only");
    state->modchartSprites->set(Value("both"), Value(sprite));
    state->modchartTexts->set(Value("both"), Value(text));
    state->modchartTexts->set(Value("onlyText"), Value(onlyText));

    EXPECT_EQ(TambleLua::getObjectDirectly("both").asObject(), sprite);
    EXPECT_EQ(TambleLua::getObjectDirectly("onlyText").asObject(), onlyText);
    EXPECT_TRUE(TambleLua::getObjectDirectly("onlyText", false).isNull());
    EXPECT_EQ(TambleLua::getObjectDirectly("camHUD").asObject(), state->camHUD);
    EXPECT_TRUE(TambleLua::getObjectDirectly("noSuchField").isNull());

    EXPECT_EQ(TambleLua::getPropertyLoopThingWhatever({"both", "scale", "x"}).asObject(), sprite->scale);
    EXPECT_EQ(TambleLua::getPropertyLoopThingWhatever({"both"}).asObject(), sprite);
    EXPECT_TRUE(TambleLua::getPropertyLoopThingWhatever({}).isNull());

    EXPECT_EQ(TambleLua::getGroupStuff(Value(sprite), "x"), Value(5));
    sprite->scale->x = 2.5;
    EXPECT_EQ(TambleLua::getGroupStuff(Value(sprite), "scale.x"), Value(2.5));
    EXPECT_TRUE(TambleLua::getGroupStuff(Value(sprite), "missing.x").isNull());
    TambleLua::setGroupStuff(Value(sprite), "scale.y", Value(3));
    EXPECT_EQ(sprite->scale->y, 3);

    // The tween under the tag is cancelled first; blanks in the path go.
    auto point = makeRef<FlxPoint>();
    Ref<FlxTween> tween = FlxTween::tween(point, {{"x", 100}}, 1);
    state->modchartTweens->set(Value("move"), Value(tween));
    EXPECT_EQ(TambleLua::tweenShit("move", " both . scale ").asObject(), text->scale);
    EXPECT_FALSE(state->modchartTweens->has(Value("move")));
    driver->step(10);
    EXPECT_EQ(point->x, 0);
    EXPECT_EQ(TambleLua::tweenShit("none", "camGame").asObject(), state->camGame);

    auto timer = makeRef<FlxTimer>();
    bool fired = false;
    timer->start(0.05, [&](const Ref<FlxTimer>&) { fired = true; });
    state->modchartTimers->set(Value("wait"), Value(timer));
    TambleLua::cancelTimer("wait");
    TambleLua::cancelTimer("wait");
    EXPECT_FALSE(state->modchartTimers->has(Value("wait")));
    driver->step(10);
    EXPECT_FALSE(fired);

    EXPECT_EQ(TambleLua::getTextObject("both"), text);
    EXPECT_EQ(TambleLua::getTextObject("camHUD"), nullptr);
}

TEST_F(TambleLuaLookupsTest, FrameTypesPickTheAtlasReader) {
    // The content pack's "alphabet" is a Sparrow sheet: only the Sparrow
    // types find frames for it.
    const std::pair<const char*, bool> cases[] = {
        {"sparrow", true}, {"", true},          {"anything", true},     {"Packer ", false}, {"pac", false},
        {"tex", false},    {"TEXTURE", false},  {"textureatlas_noaa", false},
    };
    for (const auto& [type, found] : cases) {
        auto sprite = makeRef<ModchartSprite>();
        TambleLua::loadFrames(sprite, "alphabet", type);
        EXPECT_EQ(sprite->frames != nullptr, found) << type;
    }
    TambleLua::loadFrames(nullptr, "alphabet", "sparrow");
}

TEST_F(TambleLuaLookupsTest, TagResetsRemoveFromTheMembersTheObjectWasAddedTo) {
    auto never = makeRef<ModchartSprite>();
    auto onState = makeRef<ModchartSprite>();
    auto onOverlay = makeRef<ModchartSprite>();
    auto overlay = makeRef<FlxTypedGroup<FlxBasic>>();
    state->add(onState);
    onState->wasAdded = true;
    onState->container = state;
    overlay->add(onOverlay);
    onOverlay->wasAdded = true;
    onOverlay->container = overlay;
    state->modchartSprites->set(Value("never"), Value(never));
    state->modchartSprites->set(Value("state"), Value(onState));
    state->modchartSprites->set(Value("overlay"), Value(onOverlay));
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
    EXPECT_EQ(state->modchartSprites->size(), 0u);
    TambleLua::resetSpriteTag("overlay");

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
    auto sprite = makeRef<ModchartSprite>();
    EXPECT_EQ(sprite->x, 0);
    EXPECT_EQ(sprite->y, 0);
    EXPECT_FALSE(sprite->wasAdded);
    auto text = makeRef<ModchartText>(10, 20, "hello", 300);
    EXPECT_FALSE(text->wasAdded);
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(text->font(), Paths::font("vcr.ttf"));
    EXPECT_EQ(text->size(), 16);
    EXPECT_EQ(text->color() & 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(text->alignment(), "center");
    EXPECT_EQ(text->borderStyle(), FlxTextBorderStyle::OUTLINE);
    EXPECT_EQ(text->borderColor(), 0xFF000000u);
    EXPECT_EQ(text->borderSize(), 2);
    ASSERT_NE(text->ownCameras(), nullptr);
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
    driver.reset();
    PlayState::resetForTests();
    EXPECT_TRUE(TambleLua::getInstance().isNull());
    EXPECT_TRUE(TambleLua::getObjectDirectly("camHUD").isNull());
    EXPECT_TRUE(TambleLua::tweenShit("tag", "camHUD.zoom").isNull());
    EXPECT_EQ(TambleLua::cameraFromString("hud"), nullptr);
    EXPECT_EQ(TambleLua::getTextObject("x"), nullptr);
    TambleLua::cancelTween("tag");
    TambleLua::cancelTimer("tag");
    EXPECT_EQ(TambleLua::blendModeFromString("add"), BlendMode::ADD);
}

TEST_F(TambleLuaLookupsTest, DebugOutputFollowsTheCallingScriptsFlags) {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("lua-trace-" + std::to_string(::getpid()));
    fs::create_directories(folder / "mods");
    std::ofstream(folder / "mods" / "flags.lua") << "function flags(d, w) luaDebugMode = d luaDeprecatedWarnings = w end";
    fs::path previous = fs::current_path();
    fs::current_path(folder);
    TambleLua host("mods/flags.lua");
    TambleLua other("mods/flags.lua");
    fs::current_path(previous);
    fs::remove_all(folder);
    ASSERT_NE(host.lua, nullptr);

    struct Case {
        bool debugMode, warnings, ignoreCheck, deprecated, shown;
    };
    const Case cases[] = {
        {false, true, false, false, false}, {true, true, false, false, true},   {false, false, true, false, true},
        {true, true, false, true, true},    {true, false, false, true, false},  {false, true, false, true, false},
    };
    int count = 0;
    for (const Case& c : cases) {
        std::string text = "line " + std::to_string(++count);
        host.call("flags", {Value(c.debugMode), Value(c.warnings)});
        other.call("flags", {Value(true), Value(true)});
        host.luaTrace(text, c.ignoreCheck, c.deprecated);
        bool onScreen = false;
        for (const auto& line : state->luaDebugGroup->members)
            if (line && line->text() == text) onScreen = true;
        EXPECT_EQ(onScreen, c.shown) << text;
        EXPECT_EQ(trace.contains(text), c.shown) << text;
    }
}

// The 81 globals as a host made on the running play state sees them, also
// when it is made mid-song.
TEST_F(TambleLuaLookupsTest, GlobalsAtCreation) {
    namespace fs = std::filesystem;
    ClientPrefs::resetToDefaults();
    CoolUtil::difficulties = {"Easy", "Normal", "Hard"};
    Conductor::changeBPM(150);
    PlayState::storyDifficulty = 2;
    PlayState::storyWeek = 99;
    PlayState::SONG = Value(ValueRecord::make({{"song", Value("Test Song")}, {"bpm", Value(150)},
                                               {"speed", Value(2.5)}, {"player1", Value("bf")},
                                               {"player2", Value("dad")}, {"player3", Value()}}));
    // As if the song were running: the fixed globals keep their starting values.
    state->songScore = 1234;
    state->songMisses = 5;
    state->startedCountdown = true;
    state->curBeat = 40;
    state->curStep = 160;
    fs::path folder = fs::temp_directory_path() / ("lua-globals-" + std::to_string(::getpid()));
    fs::create_directories(folder / "mods");
    std::ofstream(folder / "mods" / "dump.lua")
        << "score = 'mine'\n"
           "function dump(names) local out = {} for i, n in ipairs(names) do local v = rawget(_G, n)\n"
           "  out[i] = type(v) .. ':' .. tostring(v) end return out end\n";
    fs::path previous = fs::current_path();
    fs::current_path(folder);
    TambleLua host("mods/dump.lua");
    fs::current_path(previous);
    fs::remove_all(folder);

    Value version = Reflect::getStatic(ClassRegistry::resolve("MainMenuState"), "vexelEngineVersion");
    std::string versionSeen = version.isString() ? "string:0.5.2h" : "nil:nil";
    std::vector<std::pair<std::string, std::string>> expected = {
        {"Function_Stop", "number:1"}, {"Function_Continue", "number:0"}, {"luaDebugMode", "boolean:false"},
        {"luaDeprecatedWarnings", "boolean:true"}, {"inChartEditor", "boolean:false"}, {"curBpm", "number:150"},
        {"bpm", "number:150"}, {"scrollSpeed", "number:2.5"}, {"crochet", "number:400"}, {"stepCrochet", "number:100"},
        {"songLength", "number:0"}, {"songName", "string:Test Song"}, {"startedCountdown", "boolean:false"},
        {"isStoryMode", "boolean:false"}, {"difficulty", "number:2"}, {"difficultyName", "string:Hard"},
        {"weekRaw", "number:99"}, {"week", "nil:nil"}, {"seenCutscene", "boolean:false"}, {"require", "boolean:false"},
        {"cameraX", "number:0"}, {"cameraY", "number:0"}, {"screenWidth", "number:1280"},
        {"screenHeight", "number:720"}, {"curBeat", "number:0"}, {"curStep", "number:0"}, {"score", "number:0"},
        {"misses", "number:0"}, {"hits", "number:0"}, {"rating", "number:0"}, {"ratingName", "string:"},
        {"ratingFC", "string:"}, {"version", versionSeen}, {"inGameOver", "boolean:false"},
        {"mustHitSection", "boolean:false"}, {"altAnim", "boolean:false"}, {"gfSection", "boolean:false"},
        {"healthGainMult", "number:1"}, {"healthLossMult", "number:1"}, {"instakillOnMiss", "boolean:false"},
        {"botPlay", "boolean:false"}, {"practice", "boolean:false"},
    };
    for (int lane = 0; lane < 4; ++lane)
        for (const char* name : {"defaultPlayerStrumX", "defaultPlayerStrumY", "defaultOpponentStrumX", "defaultOpponentStrumY"})
            expected.emplace_back(name + std::to_string(lane), "number:0");
    const std::pair<std::string, std::string> rest[] = {
        {"defaultBoyfriendX", "number:770"}, {"defaultBoyfriendY", "number:100"}, {"defaultOpponentX", "number:100"},
        {"defaultOpponentY", "number:100"}, {"defaultGirlfriendX", "number:400"}, {"defaultGirlfriendY", "number:130"},
        {"boyfriendName", "string:bf"}, {"dadName", "string:dad"}, {"gfName", "nil:nil"},
        {"downscroll", "boolean:false"}, {"middlescroll", "boolean:false"}, {"framerate", "number:60"},
        {"ghostTapping", "boolean:true"}, {"hideHud", "boolean:false"}, {"timeBarType", "string:Time Left"},
        {"scoreZoom", "boolean:true"}, {"cameraZoomOnBeat", "boolean:true"}, {"flashingLights", "boolean:true"},
        {"noteOffset", "number:0"}, {"healthBarAlpha", "number:1"}, {"noResetButton", "boolean:false"},
        {"lowQuality", "boolean:false"}, {"buildTarget", "string:windows"},
    };
    expected.insert(expected.end(), std::begin(rest), std::end(rest));
    ASSERT_EQ(expected.size(), 81u);

    auto names = ValueArray::make();
    for (const auto& [name, value] : expected) names->push(Value(name));
    Value seen = host.call("dump", {Value(names)});
    ASSERT_TRUE(seen.isArray());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(seen.at(i).toString(), expected[i].second) << expected[i].first;
    Conductor::resetForTests();
    CoolUtil::resetForTests();
}

}  // namespace
