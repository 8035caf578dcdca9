// Random draws for scripts from the engine's seeded global generator: the
// ranges, the exclusion texts (the empty one leaves out 0 for whole numbers
// and nothing for numbers), a range with every value left out, and chances
// in percent.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ScriptedSongFixture.h"
#include "core/Std.h"
#include "core/ValueArray.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"

namespace {

// draws(name, n, a, b, c): n results of the callback, in a table.
const char* const kDrawer = R"(
function draws(name, n, a, b, c)
  local out = {}
  for i = 1, n do out[i] = _G[name](a, b, c) end
  return out
end
)";

class LuaRandomCallbacksTest : public ScriptedSongFixture {
protected:
    void SetUp() override {
        ScriptedSongFixture::SetUp();
        script("drawer", kDrawer);
        playWithProbe();
        drawer = host("drawer");
        ASSERT_TRUE(drawer && drawer->lua);
    }
    std::vector<Value> draws(const std::string& callback, Value a = Value(), Value b = Value(), Value c = Value(),
                             int n = 200) {
        Value table = drawer->call("draws", {Value(callback), Value(n), a, b, c});
        std::vector<Value> out;
        if (ArrayRef array = table.asArray()) out = array->items;
        EXPECT_EQ(out.size(), static_cast<std::size_t>(n)) << callback;
        return out;
    }
    std::set<int> intsOf(const std::vector<Value>& values) {
        std::set<int> out;
        for (const Value& v : values) {
            EXPECT_TRUE(v.isNumber());
            out.insert(v.toInt());
        }
        return out;
    }

    Ref<TambleLua> drawer;
};

TEST_F(LuaRandomCallbacksTest, WholeNumbersLeaveOutTheExcludedValues) {
    struct Case {
        Value min, max, exclude;
        std::set<int> expected;  // exactly the values drawn in 200 draws
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {Value(0), Value(3), Value(), {1, 2, 3}},          // the empty text leaves out 0
        {Value(0), Value(3), Value(""), {1, 2, 3}},
        {Value(0), Value(3), Value("1, 2"), {0, 3}},
        {Value(0), Value(3), Value(" 0x2 ,junk,3"), {1}},  // hexadecimal; a piece that is no number is 0
        {Value(3), Value(0), Value("2"), {0, 1, 3}},       // the bounds in either order
        {Value(0), Value(1), Value("0,1"), {0}},           // everything left out: the minimum
        {Value(1), Value(0), Value("0,1"), {0}},           // the lower bound
        {Value(5), Value(5), Value("5"), {5}},             // one value, exclusions not read
        {Value(-2.9), Value(2.9), Value("-1,0,1"), {-2, 2}},  // bounds truncated toward zero
        {Value(nan), Value(1), Value("1"), {0}},           // NaN reads 0: 0..1 without 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Std::string(c.min) + ".." + Std::string(c.max) + " without " + Std::string(c.exclude));
        EXPECT_EQ(intsOf(draws("getRandomInt", c.min, c.max, c.exclude)), c.expected);
    }
}

TEST_F(LuaRandomCallbacksTest, TheDefaultMaximumSpansTheWholeRangeFromANegativeMinimum) {
    for (const Value& min : {Value(-5), Value(-1e300), Value(INT_MIN)}) {
        SCOPED_TRACE(Std::string(min));
        std::set<int> drawn = intsOf(draws("getRandomInt", min));
        EXPECT_EQ(drawn.count(0), 0u);
        EXPECT_GT(drawn.size(), 190u);  // spread over the range, not stuck
        bool positive = false;
        for (int v : drawn) positive = positive || v > 0;
        EXPECT_TRUE(positive);
    }
    // Both bounds saturate: the full 32-bit span, from either end.
    std::set<int> full = intsOf(draws("getRandomInt", Value(-1e300), Value(1e300), Value("0")));
    EXPECT_GT(full.size(), 190u);
}

TEST_F(LuaRandomCallbacksTest, NumbersLeaveOutOnlyWhatTheTextNames) {
    for (const Value& v : draws("getRandomFloat")) {  // 0 up to the default 1
        EXPECT_GE(v.toFloat(), 0);
        EXPECT_LT(v.toFloat(), 1);
    }
    for (const Value& v : draws("getRandomFloat", Value(5), Value(-5), Value("junk, "))) {
        EXPECT_GE(v.toFloat(), -5);
        EXPECT_LT(v.toFloat(), 5);
    }
    for (const Value& v : draws("getRandomFloat", Value(2.5), Value(2.5), Value("2.5")))
        EXPECT_EQ(v.toFloat(), 2.5);  // one value, exclusions not read
    // Exclusions are exact values: a draw never lands on them by chance, so
    // a range of one excluded value keeps giving it.
    for (const Value& v : draws("getRandomFloat", Value(-1), Value(-1), Value("-1"), 5)) EXPECT_EQ(v.toFloat(), -1);
}

TEST_F(LuaRandomCallbacksTest, ChancesArePercentages) {
    auto trues = [&](Value chance) {
        int n = 0;
        for (const Value& v : draws("getRandomBool", chance)) n += v == Value(true);
        return n;
    };
    EXPECT_EQ(trues(Value(0)), 0);
    EXPECT_EQ(trues(Value(-10)), 0);
    EXPECT_EQ(trues(Value(100)), 200);
    EXPECT_EQ(trues(Value(std::numeric_limits<double>::quiet_NaN())), 0);
    const int half = trues(Value());  // 50 by default
    EXPECT_GT(half, 70);
    EXPECT_LT(half, 130);
    const int tenth = trues(Value(10));
    EXPECT_GT(tenth, 5);
    EXPECT_LT(tenth, 40);
}

TEST_F(LuaRandomCallbacksTest, TheSameSeedGivesTheSameDraws) {
    FlxG::random->setInitialSeed(1234);
    std::vector<Value> first = draws("getRandomInt", Value(0), Value(1000), Value(), 20);
    FlxG::random->setInitialSeed(1234);
    EXPECT_EQ(draws("getRandomInt", Value(0), Value(1000), Value(), 20), first);
}

}  // namespace
