// The settings store: defaults, reads and writes by name, and loading and
// saving through the save slots with the side effects in their order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "ClientPrefs.h"
#include "TraceCapture.h"
#include "PlayerSettings.h"
#include "test/TestDriver.h"
#include "flixel/FlxG.h"
#include "flixel/input/FlxKey.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "core/ClassInfo.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"

namespace {

// A copy that shares no container with the original, as a slot read back
// from disk would be.
Value deepCopy(const Value& value) {
    // Each container kind is rebuilt and its children are copied by recursion; any other value
    // falls through and is returned as it is. A list of lists such as arrowHSV therefore gets new
    // inner lists too. Nothing stops the recursion on a container that holds itself, so stored
    // values have to form a tree.
    if (ArrayRef list = value.asArray()) {
        auto copy = ValueArray::make();
        for (const Value& item : *list) copy->push(deepCopy(item));
        return copy;
    }
    if (MapRef map = value.asMap()) {
        auto copy = ValueMap::make();
        for (const auto& [k, v] : map->entries()) copy->set(k, deepCopy(v));
        return copy;
    }
    if (RecordRef record = value.asRecord()) {
        auto copy = ValueRecord::make();
        for (const auto& [k, v] : record->entries()) copy->set(k, deepCopy(v));
        return copy;
    }
    return value;
}

// A null list gives an empty vector, so a comparison with a non-empty expectation fails cleanly
// instead of dereferencing null. Null and empty look the same here.
std::vector<int> ints(const ArrayRef& list) {
    std::vector<int> out;
    if (list)
        for (const Value& v : *list) out.push_back(v.toInt());
    return out;
}

// Save slots kept in memory: what a flush stored is what a later bind reads.
class ClientPrefsTest : public ::testing::Test {
protected:
    // The preferences and hooks are statics shared by the whole test binary, so the hooks are kept
    // aside first. The lambdas below capture this and must not outlive the fixture; TearDown puts
    // the old hooks back.
    void SetUp() override {
        saved = ClientPrefs::hooks;
        ClientPrefs::resetToDefaults();
        restart();
        ClientPrefs::hooks = ClientPrefsHooks{};
        auto& h = ClientPrefs::hooks;
        // The flush stores a deep copy, so edits made to main afterwards do not reach the stored
        // state until the next flush.
        h.mainSlot = [this] { return ClientPrefsHooks::Slot{main, [this] { flushed["tamble"] = deepCopy(main); }}; };
        h.bindSlot = [this](const std::string& name, const std::string& path) {
            EXPECT_EQ(path, "wickerbell42");
            // The count check keeps a mere bind from creating an entry in flushed, which a later
            // test requires to be empty. An unknown slot starts as an empty record, and a known
            // one is copied, so changes that are never flushed are lost.
            auto data = flushed.count(name) ? deepCopy(flushed[name]).asRecord() : ValueRecord::make();
            // The lambda holds the same record the caller receives, so the flush stores whatever
            // the caller has written into it by then.
            return ClientPrefsHooks::Slot{data, [this, name, data] { flushed[name] = deepCopy(data); }};
        };
        h.drawFramerate = [this] { return drawRate; };
        h.setUpdateFramerate = [this](int r) { calls.push_back("update " + std::to_string(r)); };
        // Remembering the rate lets a later drawFramerate call answer with what was last set, as
        // an engine would.
        h.setDrawFramerate = [this](int r) {
            drawRate = r;
            calls.push_back("draw " + std::to_string(r));
        };
        h.setOverlayVisible = [this](bool v) { calls.push_back(std::string("overlay ") + (v ? "shown" : "hidden")); };
        h.rebindPlayerKeys = [this] { calls.push_back("rebind"); };
        using KeyList = ClientPrefsHooks::KeyList;
        // The lists are kept as the handles received, in the order mute, down, up, so a test can
        // later compare identity as well as contents.
        h.setTitleVolumeKeys = [this](const KeyList& m, const KeyList& d, const KeyList& u) { title = {m, d, u}; };
        h.setSoundTrayKeys = [this](const KeyList& m, const KeyList& d, const KeyList& u) { tray = {m, d, u}; };
        // Four characters are enough for two decimals: 0.3 becomes "0.300000" and is logged as
        // "volume 0.30".
        h.setSoundVolume = [this](double v) { calls.push_back("volume " + std::to_string(v).substr(0, 4)); };
        h.setSoundMuted = [this](bool m) { calls.push_back(std::string("muted ") + (m ? "true" : "false")); };
        // Fixed values for data that other owners supply; the save test looks for both of them in
        // the main slot.
        h.achievementsMap = [] {
            auto map = ValueMap::make();
            map->set("friday_nightplay", true);
            return Value(map);
        };
        h.henchmenDeath = [] { return Value(7); };
    }
    void TearDown() override {
        ClientPrefs::hooks = saved;
        ClientPrefs::resetToDefaults();
    }

    // What a new process sees: the defaults and the main slot as flushed.
    void restart() {
        // Only flushed outlives a restart: anything put into main without a flush is dropped. The
        // hooks and drawRate stay as they are, so a test that depends on the draw rate sets it
        // itself.
        ClientPrefs::resetToDefaults();
        main = flushed.count("tamble") ? deepCopy(flushed["tamble"]).asRecord() : ValueRecord::make();
        calls.clear();
        title.clear();
        tray.clear();
    }

    ClientPrefsHooks saved;
    RecordRef main = ValueRecord::make();
    // Keyed by slot name; "tamble" is the main slot and "controls_v2" holds the key map.
    std::map<std::string, Value> flushed;
    // One log for all side effects, so a single comparison checks their order and also that
    // nothing else was called.
    std::vector<std::string> calls;
    std::vector<ClientPrefsHooks::KeyList> title, tray;
    int drawRate = 60;
};

TEST_F(ClientPrefsTest, DefaultsModifiersAndKeyCopies) {
    // The fallback differs from the stored value on purpose: 1.0 can only come from the map, while
    // the missing name below has to give back the 2.
    EXPECT_EQ(ClientPrefs::getGameplaySetting("scrollspeed", 2).asFloat(), 1.0);
    EXPECT_EQ(ClientPrefs::getGameplaySetting("nothere", 2).asInt(), 2);
    EXPECT_EQ(ClientPrefs::gameplaySettings->size(), 9u);
    EXPECT_EQ(ClientPrefs::gameplaySettings->keys().front().asString(), "scrollspeed");

    EXPECT_EQ(ints(ClientPrefs::copyKey(ClientPrefs::keyBind("reset"))), std::vector<int>{82});
    EXPECT_EQ(ints(ClientPrefs::copyKey(ClientPrefs::keyBind("accept"))), (std::vector<int>{32, 13}));
    // copyKey leaves out the -1 entries, so a control with both places unbound yields an empty
    // list. It builds a new list: the one passed in still holds its -1 afterwards.
    EXPECT_TRUE(ClientPrefs::copyKey(ValueArray::make({-1, -1}))->empty());
    auto given = ValueArray::make({55, -1});
    ClientPrefs::copyKey(given);
    EXPECT_EQ(ints(given), (std::vector<int>{55, -1}));
    EXPECT_EQ(ClientPrefs::keyBinds->size(), 17u);

    EXPECT_EQ(ClientPrefs::defaultKeys, nullptr);
    ClientPrefs::loadDefaultKeys();
    // One bind is changed inside its list and the other is replaced in the map. Had defaultKeys
    // shared the inner lists, note_left would now start with 90; had it shared the map, debug_1
    // would read {1, 2}.
    ClientPrefs::keyBind("note_left")->set(0, 90);
    ClientPrefs::keyBinds->set("debug_1", ValueArray::make({1, 2}));
    EXPECT_EQ(ints(ClientPrefs::defaultKeys->get("note_left").asArray()), (std::vector<int>{65, 37}));
    EXPECT_EQ(ints(ClientPrefs::defaultKeys->get("debug_1").asArray()), (std::vector<int>{55, -1}));
}

TEST_F(ClientPrefsTest, ReadAndWriteByName) {
    EXPECT_EQ(ClientPrefs::classInfo().fullName, "ClientPrefs");
    EXPECT_EQ(ClassRegistry::resolve("ClientPrefs"), &ClientPrefs::classInfo());
    EXPECT_TRUE(ClientPrefs::getProperty("defaultKeys").isNull());
    EXPECT_EQ(ClientPrefs::getProperty("timeBarType").asString(), "Time Left");

    // The live map, not a copy.
    ClientPrefs::getProperty("keyBinds").asMap()->get("note_up").asArray()->set(0, 73);
    EXPECT_EQ(ClientPrefs::keyBind("note_up")->at(0).asInt(), 73);
    ClientPrefs::getProperty("arrowHSV").asArray()->at(2).asArray()->set(1, 50);
    EXPECT_EQ(ClientPrefs::arrowHSVAt(2, 1), 50);

    // Null written to an Int field becomes 0 rather than leaving the old rate.
    ClientPrefs::setProperty("framerate", Value());
    EXPECT_EQ(ClientPrefs::framerate, 0);
    // The field starts out true, so it is first written false; otherwise the check would pass even
    // if neither write had any effect.
    ClientPrefs::setProperty("cursing", false);
    ClientPrefs::setProperty("cursing", true);
    EXPECT_TRUE(ClientPrefs::cursing);
    ClientPrefs::setProperty("healthBarAlpha", 0.5);
    EXPECT_EQ(ClientPrefs::healthBarAlpha, 0.5);
    // A value that is not a map leaves a null reference behind, and getGameplaySetting has to
    // survive that by returning its fallback.
    ClientPrefs::setProperty("gameplaySettings", 3);
    EXPECT_EQ(ClientPrefs::gameplaySettings, nullptr);
    EXPECT_EQ(ClientPrefs::getGameplaySetting("botplay", "fallback").asString(), "fallback");

    // saveSettings names an operation, so writing to it must not run it; an empty flushed map
    // shows that nothing was saved. An unknown name is ignored on writing and reads as null.
    ClientPrefs::setProperty("saveSettings", 1);
    ClientPrefs::setProperty("noSuchField", 1);
    EXPECT_TRUE(flushed.empty());
    EXPECT_TRUE(ClientPrefs::getProperty("noSuchField").isNull());

    Value copyKey = ClientPrefs::getProperty("copyKey");
    ASSERT_TRUE(copyKey.isFunction());
    std::vector<Value> args{Value(ValueArray::make({56, -1}))};
    EXPECT_EQ(ints(copyKey.call(args).asArray()), std::vector<int>{56});
}

// The option pages and scripts go through the engine's reflection.
TEST_F(ClientPrefsTest, EngineReflectionReachesTheStatics) {
    const ClassInfo* cls = ClassRegistry::resolve("ClientPrefs");
    ASSERT_NE(cls, nullptr);
    // An Int field drops the fraction: 12.7 is stored as 12, not rounded to 13.
    Reflect::setStatic(cls, "noteOffset", 12.7);
    EXPECT_EQ(ClientPrefs::noteOffset, 12);
    EXPECT_EQ(Reflect::getStatic(cls, "pauseMusic").asString(), "Tea Time");
    Reflect::setStatic(cls, "loadPrefs", 1);  // an operation: ignored
    // The fallback is true while the stored practice modifier is false, so a false result proves
    // that the arguments arrived and the map was read.
    std::vector<Value> args{Value("practice"), Value(true)};
    EXPECT_FALSE(Reflect::getStatic(cls, "getGameplaySetting").call(args).asBool());
}

TEST_F(ClientPrefsTest, FirstStartKeepsEverything) {
    // With empty slots the load must leave the engine alone: each side effect depends on a saved
    // value being there.
    ClientPrefs::loadPrefs();
    EXPECT_TRUE(calls.empty());  // no frame rates, no rebinding, no volume
    EXPECT_TRUE(title.empty());
    EXPECT_EQ(ClientPrefs::framerate, 60);
    EXPECT_TRUE(ClientPrefs::showFPS);
}

TEST_F(ClientPrefsTest, SavedSettingsAreBackAfterARestart) {
    main->set("chart_waveform", true);  // another owner's key
    ClientPrefs::downScroll = true;
    ClientPrefs::framerate = 144;
    ClientPrefs::noteOffset = 25;
    ClientPrefs::timeBarType = "Song Name";
    ClientPrefs::healthBarAlpha = 0.25;
    ClientPrefs::safeFrames = 8.5;
    // Changed inside the nested list, so the save has to carry the inner lists and not just the
    // outer one.
    ClientPrefs::arrowHSV->at(3).asArray()->set(0, 120);
    ClientPrefs::comboOffset->set(1, -40);
    ClientPrefs::gameplaySettings->set("scrollspeed", 2.5);
    ClientPrefs::gameplaySettings->set("botplay", true);
    ClientPrefs::keyBinds->set("note_left", ValueArray::make({74, -1}));
    // These last three fields are set but do not come back: after the restart they hold their
    // defaults again, unlike the ones above.
    ClientPrefs::imagesPersist = true;
    ClientPrefs::cursing = false;
    ClientPrefs::violence = false;
    ClientPrefs::saveSettings();

    // Saving writes into the existing record instead of replacing it, so keys of other owners
    // survive.
    EXPECT_TRUE(main->get("chart_waveform").asBool());
    EXPECT_EQ(main->get("henchmenDeath").asInt(), 7);
    EXPECT_TRUE(main->get("achievementsMap").asMap()->get("friday_nightplay").asBool());
    EXPECT_FALSE(main->has("cursing"));
    // Key binds go to the controls slot, yet the check after the restart still finds note_left, so
    // saveSettings must flush that slot as well.
    EXPECT_FALSE(main->has("keyBinds"));
    // The total includes chart_waveform, henchmenDeath and achievementsMap. Adding or removing a
    // saved field changes it, so this number has to be updated along with the saved set.
    EXPECT_EQ(main->keys().size(), 31u);

    restart();
    drawRate = 60;
    ClientPrefs::loadPrefs();
    EXPECT_TRUE(ClientPrefs::downScroll);
    EXPECT_EQ(ClientPrefs::framerate, 144);
    EXPECT_EQ(ClientPrefs::noteOffset, 25);
    EXPECT_EQ(ClientPrefs::timeBarType, "Song Name");
    EXPECT_EQ(ClientPrefs::healthBarAlpha, 0.25);
    EXPECT_EQ(ClientPrefs::safeFrames, 8.5);
    EXPECT_EQ(ClientPrefs::arrowHSVAt(3, 0), 120);
    EXPECT_EQ(ClientPrefs::comboOffsetAt(1), -40);
    EXPECT_EQ(ClientPrefs::getGameplaySetting("scrollspeed", 0).asFloat(), 2.5);
    EXPECT_TRUE(ClientPrefs::getGameplaySetting("botplay", false).asBool());
    EXPECT_EQ(ints(ClientPrefs::keyBind("note_left")), (std::vector<int>{74, -1}));
    EXPECT_FALSE(ClientPrefs::imagesPersist);
    EXPECT_TRUE(ClientPrefs::cursing);
    EXPECT_TRUE(ClientPrefs::violence);
    // The saved 144 is above the draw rate of 60, so the update rate goes first. The whole list is
    // compared, which also shows that no volume or mute call was made.
    EXPECT_EQ(calls, (std::vector<std::string>{"overlay shown", "update 144", "draw 144", "rebind"}));
}

struct FramerateCase {
    int saved;
    std::vector<std::string> order;
    int drawing = 60;  // the draw rate before the load
};

class ClientPrefsFramerate : public ClientPrefsTest, public ::testing::WithParamInterface<FramerateCase> {};

TEST_P(ClientPrefsFramerate, FasterRaisesUpdateFirstSlowerLowersDrawFirst) {
    // The saved rate is compared with the draw rate in force before the load, so this has to be
    // set first.
    drawRate = GetParam().drawing;
    main->set("framerate", GetParam().saved);
    ClientPrefs::loadPrefs();
    // If both rates start out equal, this order keeps the draw rate from exceeding the update rate
    // in between. Going from 60 to 120 raises update first; going from 144 to 90 lowers draw
    // first.
    EXPECT_EQ(calls, GetParam().order);
}

// An equal rate, 60 over 60, takes the draw-first branch. The saved rate becomes the test name, so
// each case needs a different one.
INSTANTIATE_TEST_SUITE_P(Rates, ClientPrefsFramerate,
                         ::testing::Values(FramerateCase{120, {"update 120", "draw 120"}},
                                           FramerateCase{90, {"draw 90", "update 90"}, 144},
                                           FramerateCase{60, {"draw 60", "update 60"}}),
                         [](const auto& info) { return std::to_string(info.param.saved); });

TEST_F(ClientPrefsTest, PartialMapsMergeOverTheDefaults) {
    auto modifiers = ValueMap::make();
    modifiers->set("botplay", true);
    modifiers->set("modchart", "on");  // a key only the save has
    main->set("gameplaySettings", modifiers);
    auto controls = ValueMap::make();
    controls->set("note_left", ValueArray::make({74, 75}));
    // The controls slot is read through bindSlot and so has to be placed in flushed, whereas the
    // main slot is the live record and is edited directly.
    flushed["controls_v2"] = ValueRecord::make({{"customControls", Value(controls)}});

    ClientPrefs::loadPrefs();
    EXPECT_TRUE(ClientPrefs::getGameplaySetting("botplay", false).asBool());
    EXPECT_EQ(ClientPrefs::getGameplaySetting("healthgain", 0).asFloat(), 1.0);
    EXPECT_EQ(ClientPrefs::getGameplaySetting("scrolltype", "").asString(), "multiplicative");
    EXPECT_EQ(ClientPrefs::getGameplaySetting("modchart", "").asString(), "on");
    // Nine default modifiers plus modchart make ten; botplay replaces an existing entry and adds
    // none.
    EXPECT_EQ(ClientPrefs::gameplaySettings->size(), 10u);
    // A saved bind replaces the whole list for its control, while a control the save lacks, such
    // as debug_2, keeps its default.
    EXPECT_EQ(ints(ClientPrefs::keyBind("note_left")), (std::vector<int>{74, 75}));
    EXPECT_EQ(ints(ClientPrefs::keyBind("debug_2")), (std::vector<int>{56, -1}));
    EXPECT_EQ(calls, std::vector<std::string>{"rebind"});
}

TEST_F(ClientPrefsTest, MistypedSavedValuesKeepTheCurrentOnes) {
    main->set("downScroll", 1);
    main->set("framerate", "fast");
    main->set("timeBarType", 3);
    // The shape counts as well as the type: arrowHSV needs four inner lists, so a flat list is
    // refused, and comboOffset needs four numbers, so three are refused.
    main->set("arrowHSV", ValueArray::make({1, 2, 3}));
    main->set("comboOffset", ValueArray::make({1, 2, 3}));
    auto modifiers = ValueMap::make();
    modifiers->set("scrollspeed", "x");
    modifiers->set("practice", 1);
    modifiers->set("healthloss", 2);  // an Int where a Float is kept: taken as 2.0
    main->set("gameplaySettings", modifiers);
    main->set("volume", "loud");
    main->set("sickWindow", 40.9);  // a float cut for an Int field
    main->set("ghostTapping", Value());
    auto controls = ValueMap::make();
    // One entry that is no number rejects the whole list: the valid 1 is not taken either, and
    // accept keeps {32, 13}.
    controls->set("accept", ValueArray::make({"a", 1}));
    controls->set("back", 5);
    flushed["controls_v2"] = ValueRecord::make({{"customControls", Value(controls)}});

    ClientPrefs::loadPrefs();
    EXPECT_FALSE(ClientPrefs::downScroll);
    EXPECT_EQ(ClientPrefs::framerate, 60);
    EXPECT_EQ(ClientPrefs::timeBarType, "Time Left");
    EXPECT_EQ(ClientPrefs::arrowHSVAt(0, 0), 0);
    EXPECT_EQ(ClientPrefs::arrowHSV->size(), 4u);
    EXPECT_EQ(ClientPrefs::comboOffset->size(), 4u);
    EXPECT_EQ(ClientPrefs::getGameplaySetting("scrollspeed", 0).asFloat(), 1.0);
    // The fallback is true, so false shows that the default entry is still in the map and that the
    // Int 1 was not taken as a Bool.
    EXPECT_FALSE(ClientPrefs::getGameplaySetting("practice", true).asBool());
    // The modifier keeps its Float type even though the save held an Int, so code that checks the
    // type sees no change.
    EXPECT_TRUE(ClientPrefs::getGameplaySetting("healthloss", 0).isFloat());
    EXPECT_EQ(ClientPrefs::getGameplaySetting("healthloss", 0).asFloat(), 2.0);
    EXPECT_EQ(ClientPrefs::sickWindow, 40);
    EXPECT_TRUE(ClientPrefs::ghostTapping);
    EXPECT_EQ(ints(ClientPrefs::keyBind("accept")), (std::vector<int>{32, 13}));
    EXPECT_EQ(ints(ClientPrefs::keyBind("back")), (std::vector<int>{8, 27}));
}

// A save's numbers stay within what the options pages offer: outside the
// range they are clamped to it, and what is no finite number (or no number)
// takes the start value; one trace line tells of it all.
TEST_F(ClientPrefsTest, SavedNumbersAreHeldToTheirOptionRanges) {
    struct Case {
        const char* key;
        Value saved;
        double expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Finite numbers go to the nearest bound: 1e300 becomes 500 and -1000 becomes -30. The clamp
    // has to come before the conversion to int, since C++ leaves converting an out-of-range double
    // undefined. Negative infinity is not clamped to the lower bound but gives the start value 1;
    // NaN and the Bool give their start values 135 and 45.
    const std::vector<Case> cases = {
        {"framerate", 0, 60},          {"noteOffset", 1e300, 500},     {"healthBarAlpha", -inf, 1},
        {"hitsoundVolume", 7.5, 1},    {"ratingOffset", -1000, -30},   {"sickWindow", true, 45},
        {"goodWindow", 1e9, 90},       {"badWindow", std::nan(""), 135}, {"safeFrames", 0.5, 2},
    };
    for (const Case& c : cases) main->set(c.key, c.saved);
    auto modifiers = ValueMap::make();
    modifiers->set("scrollspeed", -1e308);
    modifiers->set("songspeed", 1e-300);
    modifiers->set("healthgain", inf);
    modifiers->set("healthloss", 99.0);
    main->set("gameplaySettings", modifiers);
    // Hue is held to -180..180 and the other two numbers to -100..100, each on its own: 720
    // becomes 180 and -181 becomes -180, while valid neighbours stay.
    main->set("arrowHSV", ValueArray::make({ValueArray::make({720, 0, 0}), ValueArray::make({0, -500, 100}),
                                            ValueArray::make({0, 0, 0}), ValueArray::make({-181, 0, 101})}));

    TraceCapture trace;
    ClientPrefs::loadPrefs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Reading by name through toFloat lets one table cover both Int and Float fields.
        EXPECT_EQ(Reflect::getStatic(ClassRegistry::resolve("ClientPrefs"), c.key).toFloat(), c.expected);
    }
    EXPECT_EQ(ClientPrefs::getGameplaySetting("scrollspeed", 0).asFloat(), 0.5);
    EXPECT_EQ(ClientPrefs::getGameplaySetting("songspeed", 0).asFloat(), 0.5);
    EXPECT_EQ(ClientPrefs::getGameplaySetting("healthgain", 0).asFloat(), 1);
    EXPECT_EQ(ClientPrefs::getGameplaySetting("healthloss", 0).asFloat(), 5);
    const std::vector<std::array<int, 3>> hsv = {{180, 0, 0}, {0, -100, 100}, {0, 0, 0}, {-180, 0, 100}};
    for (int lane = 0; lane < 4; ++lane)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(ClientPrefs::arrowHSVAt(lane, i), hsv[lane][i]) << lane << " " << i;

    int lines = 0;
    // Each comparison adds 0 or 1. The total must be 1 although many values were corrected, so a
    // damaged save cannot flood the trace.
    for (const std::string& line : trace.lines()) lines += line.starts_with("Options save:");
    EXPECT_EQ(lines, 1);
}

TEST_F(ClientPrefsTest, TheConstantScrollTypeAllowsFasterScrolling) {
    for (const char* type : {"constant", "multiplicative"}) {
        // The statics and main carry over between rounds; without a restart the second type would
        // begin with the first one's settings.
        restart();
        auto modifiers = ValueMap::make();
        modifiers->set("scrollspeed", 10.0);
        // The upper bound of scrollspeed depends on this entry, so the load must know the type
        // before it clamps the speed: 10 becomes 6 for "constant" and 3 for "multiplicative".
        modifiers->set("scrolltype", type);
        main->set("gameplaySettings", modifiers);
        ClientPrefs::loadPrefs();
        EXPECT_EQ(ClientPrefs::getGameplaySetting("scrollspeed", 0).asFloat(), type[0] == 'c' ? 6 : 3) << type;
    }
}

TEST_F(ClientPrefsTest, OverlayVolumeAndMuteFollowTheSave) {
    main->set("showFPS", false);
    main->set("volume", 0.3);
    main->set("mute", true);
    ClientPrefs::loadPrefs();
    EXPECT_FALSE(ClientPrefs::showFPS);
    EXPECT_EQ(calls, (std::vector<std::string>{"overlay hidden", "volume 0.30", "muted true"}));
}

TEST_F(ClientPrefsTest, ReloadControlsHandsTheSameListsToTitleAndTray) {
    // The edit changes only the map; title screen, sound tray and controls learn of it through
    // reloadControls. The -1 is dropped on the way, leaving {107}.
    ClientPrefs::keyBinds->set("volume_up", ValueArray::make({107, -1}));
    ClientPrefs::reloadControls();
    ASSERT_EQ(title.size(), 3u);
    ASSERT_EQ(tray.size(), 3u);
    EXPECT_EQ(*title[0], std::vector<int>{48});
    EXPECT_EQ(*title[1], (std::vector<int>{109, 189}));
    EXPECT_EQ(*title[2], std::vector<int>{107});
    // This compares the handles and not the numbers, so two equal but separate lists would fail.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(title[i], tray[i]);
    EXPECT_EQ(calls, std::vector<std::string>{"rebind"});
}

// With the engine's own hooks: the saved key map reaches player 1's
// controls and the sound tray, the saved volume the sound front end.
TEST(ClientPrefsEngine, LoadingRebindsPlayerOneAndTheTray) {
    ClientPrefsHooks saved = ClientPrefs::hooks;
    ClientPrefs::resetToDefaults();
    TestDriver driver(TestDriver::defaultConfig(), true);
    PlayerSettings::reset();
    // Player 1 and its controls have to exist before the load, because the rebinding acts on them.
    PlayerSettings::init();

    auto main = ValueRecord::make({{"volume", Value(0.4)}, {"mute", Value(true)}});
    auto controls = ValueMap::make();
    controls->set("accept", ValueArray::make({FlxKey::J, -1}));
    controls->set("volume_mute", ValueArray::make({FlxKey::M, -1}));
    auto controlsSlot = ValueRecord::make({{"customControls", Value(controls)}});
    // Only the two slot hooks are replaced, so volume, mute and key changes reach the real engine.
    // The lambdas refer to locals of this test, which is why the old hooks are put back before it
    // ends.
    ClientPrefs::hooks.mainSlot = [&] { return ClientPrefsHooks::Slot{main, nullptr}; };
    ClientPrefs::hooks.bindSlot = [&](const std::string&, const std::string&) {
        return ClientPrefsHooks::Slot{controlsSlot, nullptr};
    };
    ClientPrefs::loadPrefs();

    EXPECT_NEAR(FlxG::sound->volume(), 0.4, 1e-9);
    EXPECT_TRUE(FlxG::sound->muted);
    ASSERT_TRUE(FlxG::sound->muteKeys);
    EXPECT_EQ(*FlxG::sound->muteKeys, std::vector<int>{FlxKey::M});
    // The saved map has no volume_up entry, so the default pair must still arrive beside the
    // changed mute key.
    EXPECT_EQ(*FlxG::sound->volumeUpKeys, (std::vector<int>{FlxKey::NUMPADPLUS, FlxKey::PLUS}));
    auto accept = PlayerSettings::player1->controls->byName.get("accept");
    bool boundJ = false, boundSpace = false;
    // Finding J alone would not be enough: SPACE, the default 32, must be gone, which shows that
    // rebinding replaces the old inputs instead of adding to them.
    for (const auto& input : accept->inputs) {
        boundJ |= input->inputID == FlxKey::J;
        boundSpace |= input->inputID == FlxKey::SPACE;
    }
    EXPECT_TRUE(boundJ);
    EXPECT_FALSE(boundSpace);

    PlayerSettings::reset();
    ClientPrefs::hooks = saved;
    ClientPrefs::resetToDefaults();
}

// The real save slots in a temporary save folder: what one run saved is
// back in the next, and damaged slot files load the defaults.
class ClientPrefsSaveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folder. A leftover folder of the same name is removed first, so no old slot file
        // can be loaded.
        root = std::filesystem::temp_directory_path() / ("prefs-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        savedHooks = ClientPrefs::hooks;
        ClientPrefs::hooks = ClientPrefsHooks::engineDefaults();
        ClientPrefs::resetToDefaults();
    }
    void TearDown() override {
        ClientPrefs::hooks = savedHooks;
        ClientPrefs::resetToDefaults();
        std::filesystem::remove_all(root);
    }

    // One run of the game up to the title screen's loading of the settings.
    std::unique_ptr<TestDriver> startRun() {
        // The order matters: the driver sets up the engine with the temporary save root, the main
        // slot is bound, and only then are the settings loaded. The caller owns the run, which
        // ends when the returned driver is destroyed.
        EngineConfig config = TestDriver::defaultConfig();
        config.saveRoot = root.string();
        auto driver = std::make_unique<TestDriver>(config, true);
        // The statics outlive a driver. Without this reset, values set in the previous run would
        // still be there and hide a failed load.
        ClientPrefs::resetToDefaults();
        FlxG::save->bind("tamble", "wickerbell42");
        ClientPrefs::loadPrefs();
        return driver;
    }

    void writeFile(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(root / "wickerbell42");
        // The temporary stream is closed at the end of the statement, so the contents are on disk
        // before a run starts. Binary mode keeps the bytes exactly as given.
        std::ofstream(root / "wickerbell42" / name, std::ios::binary) << text;
    }

    std::filesystem::path root;
    ClientPrefsHooks savedHooks;
};

TEST_F(ClientPrefsSaveFolder, SettingsComeBackInTheNextRun) {
    {
        // The inner block destroys the first driver before the second run starts, so the two never
        // exist at the same time.
        auto run = startRun();
        FlxG::save->data->set("weekCompleted", ValueMap::make());  // another owner's key
        ClientPrefs::middleScroll = true;
        ClientPrefs::hitsoundVolume = 0.5;
        ClientPrefs::pauseMusic = "Breakfast";
        ClientPrefs::arrowHSV->at(1).asArray()->set(2, -30);
        ClientPrefs::gameplaySettings->set("healthgain", 1.5);
        ClientPrefs::gameplaySettings->set("practice", true);
        // The unbound second place is saved too: keyBind later returns both entries, since only
        // copyKey filters them.
        ClientPrefs::keyBinds->set("reset", ValueArray::make({FlxKey::T, FlxKey::NONE}));
        ClientPrefs::framerate = 90;
        ClientPrefs::saveSettings();
    }
    auto run = startRun();
    EXPECT_TRUE(ClientPrefs::middleScroll);
    EXPECT_EQ(ClientPrefs::hitsoundVolume, 0.5);
    EXPECT_EQ(ClientPrefs::pauseMusic, "Breakfast");
    EXPECT_EQ(ClientPrefs::arrowHSVAt(1, 2), -30);
    EXPECT_EQ(ClientPrefs::getGameplaySetting("healthgain", 0).asFloat(), 1.5);
    EXPECT_TRUE(ClientPrefs::getGameplaySetting("practice", false).asBool());
    EXPECT_EQ(ints(ClientPrefs::keyBind("reset")), (std::vector<int>{FlxKey::T, FlxKey::NONE}));
    EXPECT_EQ(ClientPrefs::framerate, 90);
    // Setting the field in the first run was not what changed these rates; the load in the second
    // run hands the saved 90 to the engine.
    EXPECT_EQ(FlxG::drawFramerate(), 90);
    EXPECT_EQ(FlxG::updateFramerate(), 90);
    EXPECT_TRUE(FlxG::save->data->get("weekCompleted").isMap());
    EXPECT_TRUE(std::filesystem::exists(root / "wickerbell42" / "controls_v2.json"));
}

TEST_F(ClientPrefsSaveFolder, DamagedSlotFilesLoadTheDefaults) {
    // The text breaks off after a readable downScroll. The load must not use that part: the field
    // stays false, as if the slot were empty.
    writeFile("tamble.json", "{\"downScroll\": true, \"framerate\": 12");
    writeFile("controls_v2.json", "\xff\xfe not json");
    auto run = startRun();
    EXPECT_FALSE(ClientPrefs::downScroll);
    EXPECT_EQ(ClientPrefs::framerate, 60);
    EXPECT_EQ(ints(ClientPrefs::keyBind("accept")), (std::vector<int>{32, 13}));

    // Saving over the damage writes a good slot again.
    ClientPrefs::downScroll = true;
    ClientPrefs::saveSettings();
    // A separate save object has to read the slot again from the file, so the check does not
    // merely see the record FlxG::save still holds in memory.
    auto next = std::make_unique<FlxSave>();
    ASSERT_TRUE(next->bind("tamble", "wickerbell42"));
    EXPECT_TRUE(next->data->get("downScroll").asBool());
}

}  // namespace
