// The entries of an Array, kept in the Array's own block (or in a piece of a
// reader's arena) until they outgrow it: the list behaves as a vector would
// through every change, an Array made at its size costs one allocation, and
// the blocks a document was read into are freed once the last value read from
// them goes, whichever thread lets it go.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "core/Json.h"
#include "core/ValueArena.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"

namespace {

std::vector<std::string> texts(const ValueList& list) {
    std::vector<std::string> out;
    for (const Value& v : list) out.push_back(v.toString());
    return out;
}

std::vector<std::string> texts(const std::vector<Value>& list) {
    std::vector<std::string> out;
    for (const Value& v : list) out.push_back(v.toString());
    return out;
}

struct Change {
    const char* name;
    std::function<void(ValueList&)> onList;
    std::function<void(std::vector<Value>&)> onVector;
};

// Each change applied alike to a list and a vector (as a lambda generic over
// both, where the calls read the same).
template <class F>
Change both(const char* name, F change) {
    return {name, change, change};
}

TEST(ValueList, EveryChangeLeavesWhatAVectorWould) {
    const std::vector<Change> changes = {
        both("push", [](auto& l) { l.push_back(Value(4)); }),
        both("push a copy of its own entry at full room", [](auto& l) { l.push_back(l[0]); }),
        both("emplace", [](auto& l) { l.emplace_back("five"); }),
        both("insert at the front", [](auto& l) { l.insert(l.begin(), Value(0)); }),
        both("insert in the middle", [](auto& l) { l.insert(l.begin() + 2, Value(2.5)); }),
        both("insert its own last entry at the front", [](auto& l) { l.insert(l.begin(), l.back()); }),
        both("insert at the end", [](auto& l) { l.insert(l.end(), Value(true)); }),
        both("erase the first", [](auto& l) { l.erase(l.begin()); }),
        both("erase a range", [](auto& l) { l.erase(l.begin() + 1, l.begin() + 3); }),
        both("erase nothing", [](auto& l) { l.erase(l.begin(), l.begin()); }),
        both("pop", [](auto& l) { l.pop_back(); }),
        both("grow with nulls", [](auto& l) { l.resize(l.size() + 5); }),
        both("shrink", [](auto& l) { l.resize(2); }),
        both("reserve", [](auto& l) { l.reserve(100); }),
        both("write an entry", [](auto& l) { l[1] = Value("x"); }),
        both("clear", [](auto& l) { l.clear(); }),
        both("push after clear", [](auto& l) { l.push_back(Value(9)); }),
    };
    // In the Array's own room, in a block of its own, and in a reader's arena.
    ValueArena arena;
    std::vector<Value> entries = {1, 2, 3};
    const std::vector<std::pair<const char*, ArrayRef>> starts = {
        {"own room", ValueArray::make({1, 2, 3})},
        {"heap", makeRef<ValueArray>(std::vector<Value>{1, 2, 3})},
        {"arena", ValueArray::moving(entries, &arena)},
    };
    for (const auto& [where, array] : starts) {
        SCOPED_TRACE(where);
        std::vector<Value> expected = {1, 2, 3};
        for (const Change& change : changes) {
            SCOPED_TRACE(change.name);
            change.onList(array->items);
            change.onVector(expected);
            ASSERT_EQ(texts(array->items), texts(expected));
        }
    }
}

TEST(ValueList, GrowingAnEntryAtATimeMovesTheEntriesOnlyAFewTimes) {
    // Room doubles as a vector's does: a list grown one entry at a time to
    // 20000 (an animation's frame map is) moves a logarithmic number of
    // times, not once per step.
    const std::vector<Change> growths = {
        both("resize by one", [](auto& l) { l.resize(l.size() + 1); }),
        both("insert one at the end", [](auto& l) { l.insert(l.end(), Value(1)); }),
        both("insert a range of two", [](auto& l) {
            const Value two[] = {Value(1), Value(2)};
            l.insert(l.end(), std::begin(two), std::end(two));
        }),
        both("push", [](auto& l) { l.push_back(Value(1)); }),
    };
    for (const Change& growth : growths) {
        SCOPED_TRACE(growth.name);
        ArrayRef array = ValueArray::make({1, 2, 3});
        int moves = 0;
        while (array->items.size() < 20000) {
            const Value* before = array->items.data();
            growth.onList(array->items);
            if (array->items.data() != before) ++moves;
        }
        EXPECT_LT(moves, 20);
    }
}

TEST(ValueList, CopiesAndMovesKeepTheEntriesAndLeaveTheSourceUsable) {
    ArrayRef source = ValueArray::make({1, "two", 3.5});
    ValueList copy = source->items;
    EXPECT_EQ(texts(copy), texts(source->items));
    std::vector<Value> plain;
    plain = source->items;  // code that keeps a vector of the entries
    EXPECT_EQ(texts(plain), texts(source->items));
    ValueList moved = std::move(source->items);  // entries in storage the list was given: moved one by one
    EXPECT_EQ(texts(moved), (std::vector<std::string>{"1", "two", "3.5"}));
    EXPECT_TRUE(source->items.empty());
    source->items.push_back(Value(7));
    EXPECT_EQ(texts(source->items), (std::vector<std::string>{"7"}));
    ValueList stolen = std::move(moved);  // a block of its own: taken whole
    EXPECT_EQ(stolen.size(), 3u);
    stolen = copy;
    copy = {Value(1)};
    EXPECT_EQ(texts(stolen), (std::vector<std::string>{"1", "two", "3.5"}));
    EXPECT_EQ(texts(copy), (std::vector<std::string>{"1"}));
    stolen.swap(copy);
    EXPECT_EQ(stolen.size(), 1u);
    EXPECT_EQ(copy.size(), 3u);
}

TEST(ValueList, AnArrayMadeAtItsSizeIsOneAllocation) {
    AllocationCounter::Scope made(true);
    ArrayRef listed = ValueArray::make({1, 2, 3});
    EXPECT_EQ(made.count(), 1u);
    ArrayRef roomy = ValueArray::withCapacity(3);
    for (int i = 0; i < 3; ++i) roomy->push(Value(i));
    EXPECT_EQ(made.count(), 2u);
    roomy->push(Value(3));  // past its room: the entries move to a block of their own
    EXPECT_EQ(made.count(), 3u);
    EXPECT_EQ(texts(roomy->items), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(listed->at(2).toInt(), 3);
}

// A chart-like document: one list per note.
std::string notesText(int notes) {
    std::string text = "{\"notes\":[";
    for (int i = 0; i < notes; ++i) text += (i ? ",[" : "[") + std::to_string(i * 10) + ".5," + std::to_string(i % 4) + ",0]";
    return text + "]}";
}

TEST(ValueList, ReadingADocumentAllocatesFarFewerTimesThanItHasLists) {
    const std::string text = notesText(20000);
    AllocationCounter::Scope reading(true);
    Json::Result result = Json::parse(text);
    ASSERT_TRUE(result.ok());
    EXPECT_LT(reading.count(), 200u) << "20000 lists";
    EXPECT_EQ(result.value.getArray("notes")->size(), 20000u);
}

TEST(ValueList, BlocksAreFreedWithTheLastValueReadFromThemOnAnyThread) {
    const std::size_t before = ValueArena::blocksAlive();
    Value kept;
    {
        Json::Result result = Json::parse(notesText(20000));
        ASSERT_TRUE(result.ok());
        EXPECT_GT(ValueArena::blocksAlive(), before + 5);
        kept = result.value.getArray("notes")->at(19999);  // one note of the last block
    }
    EXPECT_LE(ValueArena::blocksAlive(), before + 1) << "only the kept note's block is left";
    EXPECT_EQ(Json::stringify(kept), "[199990.5,3,0]");
    std::thread([value = std::move(kept)]() mutable { value = Value(); }).join();
    EXPECT_EQ(ValueArena::blocksAlive(), before);

    // A list holding entries of two documents in turn, freed after both:
    // its entries are given back to blocks of either document by turns.
    {
        Json::Result first = Json::parse(notesText(5000));
        Json::Result second = Json::parse(notesText(5000));
        ArrayRef mixed = ValueArray::make();
        for (std::size_t i = 0; i < 5000; ++i) {
            mixed->push(first.value.getArray("notes")->at(i));
            mixed->push(second.value.getArray("notes")->at(4999 - i));
        }
        first = {};
        second = {};
        EXPECT_GT(ValueArena::blocksAlive(), before + 2);
    }
    EXPECT_EQ(ValueArena::blocksAlive(), before);

    // Values read and then changed: growing a list read into a piece moves it out.
    Json::Result changed = Json::parse("[[1,2],[3,4],[5]]");
    ArrayRef second = changed.value.at(1).asArray();
    for (int i = 0; i < 100; ++i) second->push(Value(i));
    changed = {};
    EXPECT_EQ(second->size(), 102u);
    second = nullptr;
    EXPECT_EQ(ValueArena::blocksAlive(), before);
}

}  // namespace
