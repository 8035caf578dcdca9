// Typed lists that scripts see as live Arrays: C++ and by-name access work on
// the same entries, and a by-name read never copies.
#include <gtest/gtest.h>

#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/SharedList.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"

namespace {

class Chart : public FlxBasic {
public:
    REFLECTED_CLASS()
    SharedList<Ref<FlxObject>> notes;
    SharedList<RecordRef> events;
    SharedList<double> times;
};

}  // namespace

REFLECT_CLASS(Chart, "test.Chart", FlxBasic) {
    c.field("notes", &Chart::notes);
    c.field("events", &Chart::events);
    c.field("times", &Chart::times);
}

namespace {

TEST(SharedList, ByNameReadsAreTheListItself) {
    auto chart = makeRef<Chart>();
    Value a = Reflect::getProperty(chart, "notes");
    Value b = Reflect::getProperty(chart, "notes");
    ASSERT_TRUE(a.isArray());
    EXPECT_EQ(a.asArray(), chart->notes.array());
    EXPECT_EQ(a.asArray(), b.asArray());

    // C++ changes show in the script's Array at once, and the other way round.
    auto first = makeRef<FlxObject>(1, 0);
    chart->notes.push_back(first);
    EXPECT_EQ(Reflect::getPath(chart, "notes.length").asInt(), 1);
    EXPECT_TRUE(Reflect::elementAt(a, 0) == Value(first));
    auto second = makeRef<FlxSprite>(2, 0);  // a subclass of the element type
    a.asArray()->push(second);
    ASSERT_EQ(chart->notes.size(), 2u);
    EXPECT_EQ(chart->notes[1], second);
    EXPECT_TRUE(Reflect::removeElement(a, first));
    EXPECT_EQ(chart->notes.front(), second);
}

TEST(SharedList, EntriesOfAnotherKindReadAsEmpty) {
    SharedList<Ref<FlxSprite>> sprites;
    auto sprite = makeRef<FlxSprite>();
    const Value entries[] = {Value(sprite), Value("text"), Value(), Value(makeRef<FlxObject>()), Value(3)};
    for (const Value& v : entries) sprites.array()->push(v);
    std::vector<Ref<FlxSprite>> read;
    for (const auto& s : sprites) read.push_back(s);
    EXPECT_EQ(read, (std::vector<Ref<FlxSprite>>{sprite, nullptr, nullptr, nullptr, nullptr}));
    EXPECT_EQ(sprites.at(99), nullptr);
    EXPECT_EQ(sprites.back(), nullptr);

    SharedList<double> times{1.5, 2};
    times.array()->push("3.25");  // converted like a write to a Float slot
    times.array()->push(Value());
    EXPECT_EQ(times.snapshot(), (std::vector<double>{1.5, 2, 3.25, 0}));
}

TEST(SharedList, EditsKeepOrderAndIdentity) {
    SharedList<Ref<FlxObject>> list;
    auto a = makeRef<FlxObject>(), b = makeRef<FlxObject>(), c = makeRef<FlxObject>();
    list.push_back(a);
    list.push_back(c);
    list.insert(1, b);
    list.insert(99, a);  // clamped to the end
    EXPECT_EQ(list.snapshot(), (std::vector<Ref<FlxObject>>{a, b, c, a}));
    EXPECT_EQ(list.indexOf(c), 2);
    EXPECT_TRUE(list.remove(a));  // the first one
    EXPECT_EQ(list.snapshot(), (std::vector<Ref<FlxObject>>{b, c, a}));
    list.set(0, nullptr);
    list.erase(1);
    list.erase(42);  // past the end: nothing
    EXPECT_EQ(list.snapshot(), (std::vector<Ref<FlxObject>>{nullptr, a}));
    EXPECT_FALSE(list.contains(c));

    // A snapshot is private; a copy of the list shares it.
    std::vector<Ref<FlxObject>> before = list.snapshot();
    SharedList<Ref<FlxObject>> alias = list;
    alias.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(before.size(), 2u);

    SharedList<Ref<FlxObject>> moved = std::move(alias);
    EXPECT_TRUE(alias.array());  // a moved-from list stays usable
    alias.push_back(a);
    EXPECT_EQ(alias.size(), 1u);
    EXPECT_EQ(moved.array(), list.array());
}

TEST(SharedList, AssigningByNameSharesTheArrayWritten) {
    auto chart = makeRef<Chart>();
    ArrayRef fromScript = ValueArray::make({ValueRecord::make({{"name", "Hey!"}}), 5});
    Reflect::setProperty(chart, "events", fromScript);
    EXPECT_EQ(chart->events.array(), fromScript);
    ASSERT_EQ(chart->events.size(), 2u);
    EXPECT_EQ(chart->events[0]->get("name").asString(), "Hey!");
    EXPECT_EQ(chart->events[1], nullptr);  // not a record

    for (const Value& notAList : {Value(), Value("x"), Value(3)}) {
        chart->times.push_back(1);
        Reflect::setProperty(chart, "times", notAList);
        EXPECT_TRUE(chart->times.empty());
        EXPECT_TRUE(chart->times.array());
        EXPECT_TRUE(Reflect::getProperty(chart, "times").isArray());
    }
}

}  // namespace
