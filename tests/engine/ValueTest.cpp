// The dynamic value: kinds, shared containers, equality and conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Std.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/FlxBasic.h"

TEST(Value, ContainersAreShared) {
    ArrayRef list = ValueArray::make({1, 2});
    Value a = list;
    Value b = a;
    // The push goes through b, yet a reports three entries: copying a Value copies a reference to
    // the one array, so every holder sees the change.
    b.asArray()->push(3);
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(a.asArray(), list);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == Value(ValueArray::make({1, 2, 3})));  // identity, not content
}

TEST(Value, RecordKeepsOrderAndTellsAbsentFromNull) {
    RecordRef rec = ValueRecord::make({{"b", 1}, {"a", Value()}});
    // A new key joins at the end while an overwritten one stays put, so the order after both calls
    // is b, a, c.
    rec->set("c", "x");
    rec->set("b", 2);  // overwrite keeps the position
    EXPECT_EQ(rec->keys(), (std::vector<std::string>{"b", "a", "c"}));
    Value v = rec;
    EXPECT_TRUE(v.has("a"));
    // A stored null and a missing key can't be told apart by the value alone; has() is what
    // separates "a" from "zzz".
    EXPECT_TRUE(v.get("a").isNull());
    EXPECT_FALSE(v.has("zzz"));
    EXPECT_EQ(v.getInt("b"), 2);
    EXPECT_EQ(v.getInt("c", 7), 7);  // wrong kind gives the default
    EXPECT_EQ(v.getString("c"), "x");
    EXPECT_TRUE(rec->remove("b"));
    EXPECT_EQ(rec->keys(), (std::vector<std::string>{"a", "c"}));
}

// Forty keys make a lookup that relies on remembered positions show its mistakes. Removing k3
// moves k39 from position 39 to 38, so a stale position would miss it. Setting k3 again counts as
// a new key: it lands last, and the size is back to 40.
TEST(Value, LargeRecordLookupStaysCorrectAcrossRemovals) {
    RecordRef rec = ValueRecord::make();
    for (int i = 0; i < 40; ++i) rec->set("k" + std::to_string(i), i);
    rec->remove("k3");
    rec->set("k3", 99);
    EXPECT_EQ(rec->get("k39").asInt(), 39);
    EXPECT_EQ(rec->get("k3").asInt(), 99);
    EXPECT_EQ(rec->keys().back(), "k3");
    EXPECT_EQ(rec->size(), 40u);
}

// Numbers and texts are separate keys: 1 and 1.0 meet in one entry, "1" has its own, and with "z"
// that makes three. Removing the text key leaves the number's entry alone, which still prints
// first because overwriting it kept its place.
TEST(Value, MapKeysByKindInInsertionOrder) {
    MapRef map = ValueMap::make();
    map->set(1, "one");
    map->set("1", "text one");
    map->set(1.0, "one again");  // same Int key
    map->set("z", true);
    EXPECT_EQ(map->size(), 3u);
    EXPECT_EQ(map->get(1).asString(), "one again");
    EXPECT_EQ(map->get("1").asString(), "text one");
    EXPECT_TRUE(map->remove("1"));
    EXPECT_EQ(map->get("z").asBool(), true);
    EXPECT_EQ(Std::string(Value(map)), "{1 => one again, z => true}");
}

// The pointer returned has two kinds of "nothing": nullptr for an absent key, and a pointer to a
// null Value for a key that holds null. Callers must test the pointer before they read through it.
TEST(Value, MapFindsTextKeysWithoutAKeyValue) {
    MapRef map = ValueMap::make();
    EXPECT_EQ(map->findText("a"), nullptr);
    const std::string longKey(200, 'k');  // past the short keys built on the stack
    map->set("a", 1);
    map->set(7, "seven");
    map->set("", "empty");
    map->set(longKey, "long");
    map->set("held", Value());
    ASSERT_NE(map->findText("a"), nullptr);
    EXPECT_EQ(*map->findText("a"), Value(1));
    EXPECT_EQ(map->findText("7"), nullptr);  // an Int key is not a text key
    EXPECT_EQ(map->findText("")->asString(), "empty");
    EXPECT_EQ(map->findText(longKey)->asString(), "long");
    // One character shorter than the stored key, so a match on a common beginning would be caught
    // here.
    EXPECT_EQ(map->findText(std::string(199, 'k')), nullptr);
    ASSERT_NE(map->findText("held"), nullptr);  // present, holding null
    EXPECT_TRUE(map->findText("held")->isNull());
    map->remove("a");
    EXPECT_EQ(map->findText("a"), nullptr);
}

// Int and Float compare as numbers, but Bool, text and null don't convert to match a number.
// Functions compare by identity: two made from the same lambda text differ, while one equals
// itself.
TEST(Value, Equality) {
    EXPECT_TRUE(Value(1) == Value(1.0));
    EXPECT_TRUE(Value("ab") == Value(std::string("ab")));
    EXPECT_TRUE(Value() == Value());
    EXPECT_FALSE(Value() == Value(0));
    EXPECT_FALSE(Value("1") == Value(1));
    EXPECT_FALSE(Value(true) == Value(1));
    Value fn = Value::function([](std::span<const Value>) { return Value(5); });
    EXPECT_TRUE(fn == fn);
    EXPECT_EQ(fn.call().asInt(), 5);
    EXPECT_FALSE(fn == Value::function([](std::span<const Value>) { return Value(5); }));
}

TEST(Value, DestroyedObjectStaysAnObject) {
    auto basic = makeRef<FlxBasic>();
    Value v = basic;
    EXPECT_TRUE(v.isObject());
    // The test still holds a reference, so destroy() changes the object's state but doesn't end
    // its life, and the Value must go on reporting the same object.
    basic->destroy();
    EXPECT_TRUE(v.isObject());
    EXPECT_FALSE(v.isNull());
    EXPECT_EQ(v.kind(), Value::Kind::Object);
    EXPECT_EQ(v.asObject(), basic);
    EXPECT_TRUE(v == Value(basic));
    EXPECT_FALSE(v == Value());
}

// Two rules apply: an unsigned 32-bit value keeps its bits, so 0xFF000000 becomes -16777216, while
// a 64-bit value out of range is clamped to the nearest limit, as 2^40 is to 2147483647.
TEST(Value, IntegerConstructorsNarrow) {
    EXPECT_EQ(Value(0xFF000000u).asInt(), static_cast<std::int32_t>(0xFF000000u));  // colour bits kept
    EXPECT_EQ(Value(std::int64_t{1} << 40).asInt(), 2147483647);
    EXPECT_EQ(Value(-(std::int64_t{1} << 40)).asInt(), -2147483647 - 1);
}

// One input with the result expected from each of toBool, toInt and toFloat.
struct SlotCase {
    Value from;
    bool asBool;
    std::int32_t asInt;
    double asFloat;
};

// Fractions are cut toward zero (-12.7 gives -12), and text is read as far as it is numeric, so
// "12abc" gives 12. Text with no number gives NaN as a float but 0 as an int. "12abc" converts to
// false even though its number isn't zero.
TEST(Value, SlotConversions) {
    const SlotCase cases[] = {
        {Value(true), true, 1, 1},
        {Value(false), false, 0, 0},
        {Value(12.7), true, 12, 12.7},
        {Value(-12.7), true, -12, -12.7},
        {Value(0.0), false, 0, 0},
        {Value(3), true, 3, 3},
        {Value("true"), true, 0, std::nan("")},
        {Value("12abc"), false, 12, 12},
        {Value(" -7.5"), false, -7, -7.5},
        {Value(), false, 0, 0},
        {Value(ValueArray::make()), false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Std::string(c.from));
        EXPECT_EQ(c.from.toBool(), c.asBool);
        EXPECT_EQ(c.from.toInt(), c.asInt);
        // NaN is unequal to itself, so an ordinary comparison would fail even when the conversion
        // is right.
        if (std::isnan(c.asFloat))
            EXPECT_TRUE(std::isnan(c.from.toFloat()));
        else
            EXPECT_DOUBLE_EQ(c.from.toFloat(), c.asFloat);
    }
}
