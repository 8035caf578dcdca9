// The seedable random generator and its wiring into FlxG.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "test/TestDriver.h"

namespace {

// Pins down how FlxRandom repeats sequences, keeps to its ranges, honours excludes and weights,
// and is seeded by the engine. The range and pick tests use fixed seeds, so checks that rely on
// hundreds of draws give the same result in each run. Every draw moves the generator on, which is
// why helpers take it by reference and the order of calls matters.
std::vector<int> draws(FlxRandom& random, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(random.int_(0, 1000));
    return out;
}

TEST(FlxRandomTest, SeededSequencesRepeat) {
    FlxRandom a(42), b(42), c(43);
    std::vector<int> first = draws(a, 20);
    EXPECT_EQ(first, draws(b, 20));
    EXPECT_NE(first, draws(c, 20));

    // Setting the initial seed also rewinds the sequence, although a has already drawn 20 values.
    a.setInitialSeed(42);
    EXPECT_EQ(draws(a, 20), first);

    // The current seed is the generator's position. Putting it back replays the next draw and
    // leaves the initial seed at 42.
    std::int64_t saved = a.currentSeed();
    double next = a.float_();
    a.setCurrentSeed(saved);
    EXPECT_EQ(a.float_(), next);
    EXPECT_EQ(a.initialSeed(), 42);

    // A zero seed would stall the generator: it is kept in range.
    FlxRandom zero(0);
    EXPECT_GE(zero.initialSeed(), 1);
    std::set<int> seen;
    for (int value : draws(zero, 20)) seen.insert(value);
    EXPECT_GT(seen.size(), 1u);

    FlxRandom fresh;
    // The new seed is returned as well as stored, so a caller can note it and replay the run.
    std::int64_t seed = fresh.resetInitialSeed();
    EXPECT_EQ(fresh.initialSeed(), seed);
    EXPECT_GE(seed, 1);
    EXPECT_LT(seed, FlxRandom::MODULUS);
}

TEST(FlxRandomTest, IntStaysInRangeAndSkipsExcludes) {
    FlxRandom random(7);
    EXPECT_EQ(random.int_(0, 1, {0, 1}), 0);  // all excluded: the lower bound
    // Reversed bounds give the same fallback: 0 is the smaller bound, not the first argument.
    EXPECT_EQ(random.int_(1, 0, {0, 1}), 0);
    EXPECT_EQ(random.int_(5, 5, {5}), 5);     // equal bounds ignore excludes

    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        int value = random.int_(3, 0);  // bounds in either order, both included
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 4u);

    seen.clear();
    // Excludes may repeat (4) or lie outside the range (99). Taking 2, 3 and 4 from 1 to 5 leaves
    // exactly 1 and 5.
    for (int i = 0; i < 200; ++i) seen.insert(random.int_(1, 5, {2, 3, 4, 4, 99}));
    EXPECT_EQ(seen, (std::set<int>{1, 5}));

    // These ranges hold more values than an int can count, so computing their size in int would
    // overflow.
    for (int i = 0; i < 200; ++i) {
        int wide = random.int_(-5, FlxMath::MAX_VALUE_INT);
        ASSERT_GE(wide, -5);
        int full = random.int_(FlxMath::MIN_VALUE_INT, FlxMath::MAX_VALUE_INT, {0});
        ASSERT_NE(full, 0);
    }
    // With the lower of two values excluded, the one left is the largest int; going past it would
    // overflow.
    int top = random.int_(FlxMath::MAX_VALUE_INT - 1, FlxMath::MAX_VALUE_INT, {FlxMath::MAX_VALUE_INT - 1});
    EXPECT_EQ(top, FlxMath::MAX_VALUE_INT);
}

TEST(FlxRandomTest, FloatBoolAndSign) {
    FlxRandom random(11);
    EXPECT_EQ(random.float_(2, 2), 2);
    bool anyTrueAtZero = false, anyFalseAtHundred = false;
    std::set<int> signs;
    for (int i = 0; i < 300; ++i) {
        // Bounds may be reversed here too, but the upper one is left out, unlike in int_.
        double value = random.float_(5, 1);
        ASSERT_GE(value, 1);
        ASSERT_LT(value, 5);
        // The argument is a percentage: 0 must never give true and 100 must never give false.
        anyTrueAtZero |= random.bool_(0);
        anyFalseAtHundred |= !random.bool_(100);
        signs.insert(random.sign());
    }
    EXPECT_FALSE(anyTrueAtZero);
    EXPECT_FALSE(anyFalseAtHundred);
    EXPECT_EQ(signs, (std::set<int>{-1, 1}));

    // NaN equals no number, so this list excludes nothing and the draw must still end with a
    // normal value.
    std::vector<double> nothingExcluded = {std::nan("")};
    double value = random.float_(0, 1, nothingExcluded);
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 1);
}

TEST(FlxRandomTest, PicksAndShuffles) {
    FlxRandom random(3);
    std::vector<Ref<FlxPoint>> none;
    EXPECT_EQ(random.getObject(none), nullptr);

    std::vector<int> items = {10, 20, 30, 40, 50};
    std::vector<double> weights = {0, 1, 0, 0, 0};
    std::set<int> picked;
    for (int i = 0; i < 100; ++i) {
        // Only index 1 has any weight, so each pick is 20.
        EXPECT_EQ(random.getObject(items, &weights), 20);
        // Without weights the picks are limited to indexes 1 to 2, both included, which hold 20
        // and 30.
        picked.insert(random.getObject(items, nullptr, 1, 2));
    }
    EXPECT_EQ(picked, (std::set<int>{20, 30}));
    // With no weight at all the pick falls back to index 0.
    EXPECT_EQ(random.weightedPick({0, 0}), 0);

    std::vector<int> shuffled = items;
    random.shuffle(shuffled);
    // Sorting a copy shows that the shuffle lost and repeated nothing, as items is already
    // ascending.
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, items);
}

TEST(FlxRandomTest, GlobalGeneratorUsesTheConfiguredSeed) {
    EngineConfig config = TestDriver::defaultConfig();
    config.seed = 1234;
    config.hasSeed = true;
    TestDriver driver(nullptr, config);
    ASSERT_NE(FlxG::random, nullptr);
    EXPECT_EQ(FlxG::random->initialSeed(), 1234);
}

}  // namespace
