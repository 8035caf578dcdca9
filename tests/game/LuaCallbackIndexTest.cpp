// The registration table of the gameplay script host against the callback
// index: every registration in its order with its declared parameter count,
// grouped by the callback group that specifies it, and the eleven older
// names with the warnings they give in debug mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RunningPlayState.h"
#include "TraceCapture.h"
#include "lua/LuaCallbackIndex.h"

namespace {

// Compares the script host's registration table with a list written out by hand, then tries the
// registered names from inside real scripts. The first test flattens index() and checks it row by
// row against LuaCallbackIndex::rows(), so adding, removing or moving a callback means changing
// the list and the totals with it. The second asks a loaded script whether each name is a
// function. The third calls the older names with the warning flag off and then on, and reads the
// trace output to find their warnings.
struct Registrations {
    const char* group;
    std::vector<std::pair<const char*, int>> callbacks;
};

// The index: consecutive registrations of one group form one run.
const std::vector<Registrations>& index() {
    // Built once, on the first call, and returned by reference. A group name may appear in several
    // runs, because a new run starts wherever the registration order moves to another group: the
    // three mouse callbacks split "tweens" in two. Merging such runs would break the order that
    // the test compares.
    static const std::vector<Registrations> runs = {
        {"song", {{"addLuaScript", 2}, {"removeLuaScript", 2}, {"loadSong", 2}, {"clearUnusedMemory", 0}}},
        {"sprites", {{"loadGraphic", 2}, {"loadFrames", 3}}},
        {"properties",
         {{"getProperty", 1}, {"setProperty", 2}, {"getPropertyFromGroup", 3}, {"setPropertyFromGroup", 4},
          {"removeFromGroup", 3}, {"getPropertyFromClass", 2}, {"setPropertyFromClass", 3}, {"getObjectOrder", 1},
          {"setObjectOrder", 2}}},
        {"tweens",
         {{"doTweenX", 5}, {"doTweenY", 5}, {"doTweenAngle", 5}, {"doTweenAlpha", 5}, {"doTweenZoom", 5},
          {"doTweenColor", 5}, {"noteTweenX", 5}, {"noteTweenY", 5}, {"noteTweenAngle", 5},
          {"noteTweenDirection", 5}}},
        {"score", {{"mouseClicked", 1}, {"mousePressed", 1}, {"mouseReleased", 1}}},
        {"tweens",
         {{"noteTweenAngle", 5}, {"noteTweenAlpha", 5}, {"cancelTween", 1}, {"runTimer", 3}, {"cancelTimer", 1}}},
        {"score",
         {{"addScore", 1}, {"addMisses", 1}, {"addHits", 1}, {"setScore", 1}, {"setMisses", 1}, {"setHits", 1},
          {"setHealth", 1}, {"addHealth", 1}, {"getHealth", 0}, {"getColorFromHex", 1}, {"keyJustPressed", 1},
          {"keyPressed", 1}, {"keyReleased", 1}}},
        {"song",
         {{"addCharacterToList", 2}, {"precacheImage", 1}, {"precacheSound", 1}, {"precacheMusic", 1},
          {"triggerEvent", 3}, {"startCountdown", 1}, {"endSong", 0}, {"restartSong", 1}, {"exitSong", 1},
          {"getSongPosition", 0}}},
        {"characters",
         {{"getCharacterX", 1}, {"setCharacterX", 2}, {"getCharacterY", 1}, {"setCharacterY", 2},
          {"cameraSetTarget", 1}, {"cameraShake", 3}, {"cameraFlash", 4}, {"cameraFade", 4},
          {"setRatingPercent", 1}, {"setRatingName", 1}, {"setRatingFC", 1}, {"getMouseX", 1}, {"getMouseY", 1},
          {"getMidpointX", 1}, {"getMidpointY", 1}, {"getGraphicMidpointX", 1}, {"getGraphicMidpointY", 1},
          {"getScreenPositionX", 1}, {"getScreenPositionY", 1}, {"characterPlayAnim", 3}, {"characterDance", 1}}},
        {"sprites",
         {{"makeLuaSprite", 4}, {"makeAnimatedLuaSprite", 5}, {"makeGraphic", 4}, {"addAnimationByPrefix", 5},
          {"addAnimationByIndices", 5}, {"objectPlayAnimation", 4}, {"setScrollFactor", 3}, {"addLuaSprite", 2},
          {"setGraphicSize", 3}, {"scaleObject", 3}, {"updateHitbox", 1}, {"updateHitboxFromGroup", 2},
          {"removeLuaSprite", 2}, {"setObjectCamera", 2}, {"setBlendMode", 2}, {"screenCenter", 2},
          {"objectsOverlap", 2}, {"getPixelColor", 3}}},
        {"characters", {{"getRandomInt", 3}, {"getRandomFloat", 3}, {"getRandomBool", 1}}},
        {"cutscenes", {{"startDialogue", 2}, {"startVideo", 1}}},
        {"sounds",
         {{"playMusic", 3}, {"playSound", 3}, {"stopSound", 1}, {"pauseSound", 1}, {"resumeSound", 1},
          {"soundFadeIn", 4}, {"soundFadeOut", 3}, {"soundFadeCancel", 1}, {"getSoundVolume", 1},
          {"setSoundVolume", 2}, {"getSoundTime", 1}, {"setSoundTime", 2}}},
        {"texts", {{"debugPrint", 5}}},
        {"cutscenes", {{"close", 1}, {"changePresence", 5}}},
        {"texts",
         {{"makeLuaText", 5}, {"setTextString", 2}, {"setTextSize", 2}, {"setTextWidth", 2}, {"setTextBorder", 3},
          {"setTextColor", 2}, {"setTextFont", 2}, {"setTextItalic", 2}, {"setTextAlignment", 2},
          {"getTextString", 1}, {"getTextSize", 1}, {"getTextFont", 1}, {"getTextWidth", 1}, {"addLuaText", 1},
          {"removeLuaText", 2}}},
        {"cutscenes",
         {{"initSaveData", 2}, {"flushSaveData", 1}, {"getDataFromSave", 2}, {"setDataFromSave", 3},
          {"getTextFromFile", 2}}},
        {"sprites",
         {{"luaSpriteMakeGraphic", 4}, {"luaSpriteAddAnimationByPrefix", 5}, {"luaSpriteAddAnimationByIndices", 5},
          {"luaSpritePlayAnimation", 3}, {"setLuaSpriteCamera", 2}, {"setLuaSpriteScrollFactor", 3},
          {"scaleLuaSprite", 3}, {"getPropertyLuaSprite", 2}, {"setPropertyLuaSprite", 3}}},
        {"sounds", {{"musicFadeIn", 3}, {"musicFadeOut", 2}}},
    };
    return runs;
}

TEST(LuaCallbackIndex, RegistrationsFollowTheIndexInOrderWithTheirParameterCounts) {
    std::vector<std::pair<std::string, int>> expected;
    // The set drops repeated names while the counter below keeps them, so a name registered twice
    // in one group shows up as a difference between the two.
    std::map<std::string, std::set<std::string>> perGroup;
    std::map<std::string, int> registrationsPerGroup;
    for (const Registrations& run : index())
        for (const auto& [name, parameters] : run.callbacks) {
            expected.emplace_back(name, parameters);
            perGroup[run.group].insert(name);
            // Starts from 0, since operator[] creates a missing counter with that value.
            ++registrationsPerGroup[run.group];
        }
    const auto rows = LuaCallbackIndex::rows();
    // Both sizes are asserted, not just expected, because the loop below indexes the two vectors
    // with the same i and would read past the end of the shorter one.
    ASSERT_EQ(rows.size(), 146u);
    ASSERT_EQ(expected.size(), 146u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Counted from 1, so a failure message gives the position in the order, like the numbers
        // 24 and 29 used below.
        SCOPED_TRACE("registration " + std::to_string(i + 1));
        EXPECT_EQ(rows[i].name, expected[i].first);
        EXPECT_EQ(rows[i].parameters, expected[i].second);
        names.insert(rows[i].name);
    }
    // 146 registrations less the one repeated name.
    EXPECT_EQ(names.size(), 145u);
    // "noteTweenAngle" is registered twice, at 24 and 29: the second wins.
    EXPECT_STREQ(rows[23].name, "noteTweenAngle");
    // Index 28 is registration 29: 25 rows up to the end of the first "tweens" run, then the three
    // mouse callbacks, then this one.
    EXPECT_STREQ(rows[28].name, "noteTweenAngle");

    const std::map<std::string, std::size_t> counts = {{"song", 14},      {"properties", 9}, {"tweens", 14},
                                                       {"score", 16},     {"sprites", 29},   {"characters", 24},
                                                       {"texts", 16},     {"sounds", 14},    {"cutscenes", 9}};
    // These are distinct names per group, and they add up to the 145 above.
    for (const auto& [group, count] : counts) EXPECT_EQ(perGroup[group].size(), count) << group;
    // The two "tweens" runs hold 10 and 5 registrations; "noteTweenAngle" is in both, which leaves
    // 14 distinct names.
    EXPECT_EQ(registrationsPerGroup["tweens"], 15);
}

// Every registration is built, and a loaded script finds each name as a
// function of its own.
TEST_F(RunningPlayStateTest, EveryRegistrationIsBuiltAndReachesTheScript) {
    // The script looks the name up in its global table, so one helper serves for the whole list,
    // and a name that was never registered gives false instead of a script error.
    auto host = loadScript("all", "function isFunction(name) return type(_G[name]) == 'function' end");
    ASSERT_NE(host->lua, nullptr);
    for (const LuaCallbackRow& row : LuaCallbackIndex::rows()) {
        // An expectation rather than an assertion, so one run lists each callback that is not
        // built.
        EXPECT_NE(row.implementation, nullptr) << row.name;
        EXPECT_EQ(host->call("isFunction", {Value(row.name)}), Value(true)) << row.name;
    }
}

// The older names warn only while both debug globals are true; the nine
// sprite names warn before their work (a missing tag's message follows).
TEST_F(RunningPlayStateTest, OlderNamesWarnInDebugModeWithTheirTexts) {
    struct Case {
        const char* name;
        const char* warning;
    };
    // The texts are compared as whole lines, so punctuation counts: the two music warnings end
    // with a full stop and the nine sprite warnings do not.
    const Case cases[] = {
        {"luaSpriteMakeGraphic", "luaSpriteMakeGraphic is deprecated! Use makeGraphic instead"},
        {"luaSpriteAddAnimationByPrefix", "luaSpriteAddAnimationByPrefix is deprecated! Use addAnimationByPrefix instead"},
        {"luaSpriteAddAnimationByIndices",
         "luaSpriteAddAnimationByIndices is deprecated! Use addAnimationByIndices instead"},
        {"luaSpritePlayAnimation", "luaSpritePlayAnimation is deprecated! Use objectPlayAnimation instead"},
        {"setLuaSpriteCamera", "setLuaSpriteCamera is deprecated! Use setObjectCamera instead"},
        {"setLuaSpriteScrollFactor", "setLuaSpriteScrollFactor is deprecated! Use setScrollFactor instead"},
        {"scaleLuaSprite", "scaleLuaSprite is deprecated! Use scaleObject instead"},
        {"getPropertyLuaSprite", "getPropertyLuaSprite is deprecated! Use getProperty instead"},
        {"setPropertyLuaSprite", "setPropertyLuaSprite is deprecated! Use setProperty instead"},
        {"musicFadeIn", "musicFadeIn is deprecated! Use soundFadeIn instead."},
        {"musicFadeOut", "musicFadeOut is deprecated! Use soundFadeOut instead."},
    };
    // luaDebugMode is switched on once, when the script is created, while the helper sets
    // luaDeprecatedWarnings on each call. The tag names no object, which lets a callback add a
    // message of its own after the warning.
    auto host = loadScript("old", R"(
function onCreate() luaDebugMode = true end
function use(name, warnings) luaDeprecatedWarnings = warnings _G[name]('missingTag', 1, 1, 1) end
)");
    ASSERT_NE(host->lua, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool implemented = false;
        // Looks for a row that has both the name and an implementation, so a name that is listed
        // but not built stops the test here.
        for (const LuaCallbackRow& row : LuaCallbackIndex::rows())
            implemented = implemented || (std::string(row.name) == c.name && row.implementation);
        ASSERT_TRUE(implemented);
        {
            // The inner block destroys this capture before the second one is created, so the two
            // calls are recorded apart.
            TraceCapture silent;
            // Debug mode is still on here, which shows that it is not enough by itself to bring
            // out the warning.
            host->call("use", {Value(c.name), Value(false)});
            EXPECT_FALSE(silent.contains(c.warning));
        }
        TraceCapture trace;
        host->call("use", {Value(c.name), Value(true)});
        std::vector<std::string> lines = trace.lines();
        // lines.front() below is undefined on an empty vector, so the test has to stop here if
        // nothing was traced.
        ASSERT_FALSE(lines.empty());
        // Exactly one line may equal the warning, so a callback that warned twice would fail.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(c.warning)), 1);
        // rfind with position 0 matches just at the start, which makes it a prefix test. The two
        // music names are left out, so the place of their warning among the lines is not checked.
        if (std::string(c.name).rfind("music", 0) != 0) {
            EXPECT_EQ(lines.front(), c.warning);
        }
    }
}

}  // namespace
