// Score, misses, hits and health changed by scripts on a running song: each
// count change is rated again at once, so every script sees the new values
// when the call returns and the score line follows; health is only stored
// until the frame caps it. Colour texts read as numbers; the rating texts
// overwritten by a script.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "GameOverSubstate.h"
#include "PlayState.h"
#include "ScriptedSongFixture.h"
#include "core/Std.h"
#include "lua/LuaCallDepth.h"
#include "flixel/text/FlxText.h"

namespace {

const char* const kWatcher = R"(
recalcs = 0
function onRecalculateRating() recalcs = recalcs + 1 end
)";

class LuaScoreCallbacksTest : public ScriptedSongFixture {
protected:
    void SetUp() override {
        ScriptedSongFixture::SetUp();
        script("watcher", kWatcher);
        playWithProbe();
        watcher = host("watcher");
        ASSERT_TRUE(watcher && watcher->lua);
    }
    int recalcs() const { return global(watcher, "recalcs").toInt(); }

    Ref<TambleLua> watcher;
};

TEST_F(LuaScoreCallbacksTest, CountChangesAreRatedAgainAndSeenByEveryScript) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* callback;
        Value argument;
        int PlayState::*field;
        const char* global;
        int expected;
    };
    // Each case starts from a score of 100, 2 misses and 5 hits.
    const Case cases[] = {
        {"addScore", Value(350), &PlayState::songScore, "score", 450},
        {"addScore", Value(2.9), &PlayState::songScore, "score", 102},
        {"addScore", Value(-2.9), &PlayState::songScore, "score", 98},
        {"addScore", Value(), &PlayState::songScore, "score", 100},
        {"addScore", Value(nan), &PlayState::songScore, "score", 100},
        {"addScore", Value(1e300), &PlayState::songScore, "score", INT_MAX},
        {"addScore", Value(-1e300), &PlayState::songScore, "score", INT_MIN + 100},
        {"addScore", Value("25"), &PlayState::songScore, "score", 125},
        {"setScore", Value(350), &PlayState::songScore, "score", 350},
        {"setScore", Value(2.9), &PlayState::songScore, "score", 2},
        {"setScore", Value(), &PlayState::songScore, "score", 0},
        {"setScore", Value(-1e300), &PlayState::songScore, "score", INT_MIN},
        {"addMisses", Value(1), &PlayState::songMisses, "misses", 3},
        {"addMisses", Value(), &PlayState::songMisses, "misses", 2},
        {"setMisses", Value(0), &PlayState::songMisses, "misses", 0},
        {"setMisses", Value(7.5), &PlayState::songMisses, "misses", 7},
        {"addHits", Value(2.9), &PlayState::songHits, "hits", 7},
        {"setHits", Value(), &PlayState::songHits, "hits", 0},
        {"setHits", Value(12), &PlayState::songHits, "hits", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.callback) + " " + Std::string(c.argument));
        state->songScore = 100;
        state->songMisses = 2;
        state->songHits = 5;
        const int before = recalcs();
        EXPECT_TRUE(call(c.callback, {c.argument}).isNull());
        EXPECT_EQ((*state).*(c.field), c.expected);
        EXPECT_EQ(recalcs(), before + 1);  // rated again, once, also for nil
        for (const auto& lua : {probe, watcher}) {
            EXPECT_EQ(global(lua, "score").toInt(), state->songScore);
            EXPECT_EQ(global(lua, "misses").toInt(), state->songMisses);
            EXPECT_EQ(global(lua, "hits").toInt(), state->songHits);
        }
    }
}

TEST_F(LuaScoreCallbacksTest, TheRatingItsNameAndTheFullComboLabelFollowOnTheScoreLine) {
    state->totalPlayed = 4;
    state->totalNotesHit = 3;
    state->sicks = 4;
    call("addScore", {Value(350)});
    EXPECT_EQ(global(watcher, "ratingFC"), Value("SFC"));
    call("addMisses", {Value(1)});
    for (const auto& lua : {probe, watcher}) {
        EXPECT_EQ(global(lua, "ratingFC"), Value("SDCB"));
        EXPECT_EQ(global(lua, "ratingName"), Value(state->ratingName));
        EXPECT_DOUBLE_EQ(global(lua, "rating").toFloat(), 0.75);
    }
    EXPECT_NE(state->ratingName, "?");
    frames(1);
    const std::string line = state->scoreTxt->text();
    EXPECT_EQ(line, "Score: 350 | Misses: 1 | Rating: " + state->ratingName + " (75%) - SDCB");

    // Misses set back to none: the label is computed without them.
    call("setMisses", {Value(0)});
    EXPECT_EQ(global(watcher, "ratingFC"), Value("SFC"));
    call("addMisses", {Value(10)});
    EXPECT_EQ(global(probe, "ratingFC"), Value("Clear"));
}

TEST_F(LuaScoreCallbacksTest, AScriptStoppingTheRecalculationKeepsTheRatingButNotTheCounts) {
    state->totalPlayed = 2;
    state->totalNotesHit = 2;
    call("addScore", {Value(1)});
    const std::string name = state->ratingName;
    ASSERT_NE(name, "?");
    script("stopper", "function onRecalculateRating() return Function_Stop end");
    ASSERT_TRUE(state->makeLuaHost("mods/scripts/stopper.lua")->lua);
    state->totalNotesHit = 0;
    state->ratingFC = std::string("kept");
    call("addMisses", {Value(3)});
    EXPECT_EQ(state->songMisses, 3);
    EXPECT_EQ(global(watcher, "misses").toInt(), 3);  // the counts are published first
    EXPECT_EQ(state->ratingName, name);                // the rating is kept
    EXPECT_EQ(state->ratingFC, std::optional<std::string>("kept"));
    EXPECT_EQ(global(watcher, "ratingFC"), Value("kept"));
}

TEST_F(LuaScoreCallbacksTest, AScoreCallbackInsideTheRecalculationNestsAndIsBounded) {
    // Every recalculation adds a point and so recalculates again: the hosts'
    // nesting cap ends the chain, and the game and the scripts carry on.
    script("greedy", "function onRecalculateRating() addScore(1) end");
    auto greedy = state->makeLuaHost("mods/scripts/greedy.lua");
    ASSERT_TRUE(greedy && greedy->lua);
    state->songScore = 0;
    call("addScore", {Value(10)});
    EXPECT_GT(state->songScore, 11);
    EXPECT_LE(state->songScore, 10 + LuaCallDepth::LIMIT);
    EXPECT_EQ(LuaCallDepth::current(), 0);
    frames(2);
    EXPECT_TRUE(global(greedy, "score").isNumber());
    EXPECT_TRUE(call("getHealth").isNumber());
}

TEST_F(LuaScoreCallbacksTest, HealthIsStoredAsGivenUntilTheFrameCapsIt) {
    struct Case {
        const char* callback;
        Value argument;
        double inTheCall;
        double afterTheFrame;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Each case starts from a health of 1.
    const Case cases[] = {
        {"setHealth", Value(5), 5, 2},
        {"setHealth", Value(1.5), 1.5, 1.5},
        {"addHealth", Value(0.25), 1.25, 1.25},
        {"addHealth", Value(3), 4, 2},
        {"addHealth", Value(), 1, 1},
        {"setHealth", Value(inf), inf, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.callback) + " " + Std::string(c.argument));
        state->health = 1;
        const int before = recalcs();
        call(c.callback, {c.argument});
        EXPECT_DOUBLE_EQ(call("getHealth").toFloat(), c.inTheCall);
        EXPECT_EQ(recalcs(), before);  // nothing else happens at once
        frames(1);
        EXPECT_DOUBLE_EQ(call("getHealth").toFloat(), c.afterTheFrame);
    }
    // nil sets no health at all.
    state->health = 1;
    call("setHealth");
    EXPECT_DOUBLE_EQ(state->health, 0);
}

TEST_F(LuaScoreCallbacksTest, NoHealthOpensTheGameOverAtTheNextDeathCheckUnlessPracticeMode) {
    struct Case {
        const char* callback;
        Value argument;
        bool practice;
        bool stopGameOver;  // a script answers Function_Stop to "onGameOver"
        bool dies;
    };
    const Case cases[] = {
        {"setHealth", Value(0), false, false, true},
        {"addHealth", Value(-5), false, false, true},
        {"setHealth", Value(-0.0), false, false, true},
        {"setHealth", Value(0), true, false, false},
        {"addHealth", Value(-5), true, false, false},
        {"setHealth", Value(0), false, true, false},
        {"setHealth", Value(0.001), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.callback) + " " + Std::string(c.argument) + (c.practice ? " practice" : "") +
                     (c.stopGameOver ? " stopped" : ""));
        if (c.stopGameOver)
            script("gate", "function onGameOver() return Function_Stop end");
        else
            std::filesystem::remove("mods/scripts/gate.lua");
        replay();
        state->practiceMode = c.practice;
        call(c.callback, {c.argument});
        EXPECT_FALSE(state->isDead);  // nothing at once
        frames(1);
        EXPECT_EQ(state->isDead, c.dies);
        // The overlay requested by the death check opens as the next frame starts.
        frames(1);
        EXPECT_EQ(GameOverSubstate::instance.lock() != nullptr, c.dies);
    }
}

TEST_F(LuaScoreCallbacksTest, ColourTextsReadAsSignedNumbers) {
    struct Case {
        Value text;
        Value expected;
    };
    const Case cases[] = {
        {Value("FFFFFF"), Value(-1)},
        {Value("FF0000"), Value(-65536)},
        {Value("0xFF0000"), Value(16711680)},
        {Value("0x00ff00"), Value(65280)},
        {Value("0xFFFF0000"), Value(-65536)},
        {Value("red"), Value(255)},                // "0xffred": reading stops at the r
        {Value(), Value(255)},                     // nil: "0xffnull"
        {Value("0x1FFFFFFFF"), Value(-1)},         // beyond 32 bits: all bits set
        {Value("0xzz"), Value()},                  // no digit after the prefix
        {Value("0x"), Value()},
        {Value(""), Value(255)},
        {Value(16), Value(0xFF16)},                // the number's text: "0xff16"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Std::string(c.text));
        Value got = call("getColorFromHex", {c.text});
        EXPECT_EQ(got, c.expected) << Std::string(got);
        EXPECT_EQ(got.isNull(), c.expected.isNull());
    }
}

TEST_F(LuaScoreCallbacksTest, RatingTextsSetByAScriptShowUntilTheNextRecalculation) {
    call("setRatingName", {Value("Superb")});
    call("setRatingPercent", {Value(0.5)});
    call("setRatingFC", {Value("GFC")});
    frames(1);
    EXPECT_EQ(state->scoreTxt->text(), "Score: 0 | Misses: 0 | Rating: Superb (50%) - GFC");
    call("setRatingFC");  // nil: no label
    EXPECT_EQ(state->ratingFC, std::nullopt);
    frames(1);
    EXPECT_EQ(state->scoreTxt->text(), "Score: 0 | Misses: 0 | Rating: Superb (50%) - null");
    call("addScore", {Value(0)});  // the game's own recalculation: nothing played yet
    EXPECT_EQ(state->ratingName, "?");
}

}  // namespace
