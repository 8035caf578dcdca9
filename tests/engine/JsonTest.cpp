// JSON reading and writing in the editors' layout.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "TraceCapture.h"
#include "core/Json.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "flixel/FlxBasic.h"

namespace {

// Checks the JSON reader and writer against each other and against fixed expectations: layout,
// number kinds, exact doubles, blanks, raw bytes, fault positions and nesting limits. This sample
// chart is written exactly as the writer lays it out with tab indents, so it serves both as input
// and as the expected output. Most tests parse a text and then look at the Value or write it back;
// several compare two routes to the same result, such as a number alone and the same number inside
// a long list. A failed parse is judged by its error's message, line and column.
const char* kChart = R"({
	"song": {
		"player1": "bf",
		"player3": null,
		"events": [],
		"notes": [
			{
				"lengthInSteps": 16,
				"sectionNotes": [
					[
						0,
						1,
						0
					],
					[
						150.5,
						6,
						0.25,
						"Hurt Note"
					]
				],
				"mustHitSection": true,
				"typeOfSection": 0
			},
			{
				"sectionNotes": [],
				"changeBPM": false,
				"extra": {}
			}
		],
		"song": "Tutorial é\"\\\n\t",
		"speed": 2.4,
		"bpm": 150,
		"big": 1e+21,
		"tiny": 1.5e-07,
		"needsVoices": true
	},
	"generatedBy": "editor"
})";

}  // namespace

TEST(Json, ChartRoundTripsByteForByte) {
    Json::Result result = Json::parse(kChart);
    ASSERT_TRUE(result.ok()) << result.error->describe();
    // Equality of the bytes covers key order, "[]" and "{}" kept on one line, escapes, and
    // exponent forms such as 1e+21 and 1.5e-07. A change to any of these in the writer shows up
    // here.
    EXPECT_EQ(Json::stringify(result.value, "\t"), kChart);
}

TEST(Json, ReadsKindsOrderAndUnknownKeys) {
    Value v = Json::parse(kChart).value;
    Value song = v.get("song");
    EXPECT_EQ(song.asRecord()->keys().front(), "player1");
    // A key whose value is null still counts as present; has() and isNull() answer different
    // questions.
    EXPECT_TRUE(song.has("player3"));
    EXPECT_TRUE(song.get("player3").isNull());
    EXPECT_TRUE(song.get("bpm").isInt());
    EXPECT_TRUE(song.get("speed").isFloat());
    Value note = song.get("notes").at(0).get("sectionNotes").at(1);
    EXPECT_TRUE(note.at(0).isFloat());
    EXPECT_EQ(note.at(3).asString(), "Hurt Note");
    EXPECT_EQ(song.getString("song"), "Tutorial \xC3\xA9\"\\\n\t");
}

TEST(Json, NumberKinds) {
    // Int is limited to 32 bits: 2147483647 fits, one more turns into a Float. A point or an
    // exponent makes a Float even when the value is whole, as in 1.0 and 1e2.
    const std::pair<const char*, Value::Kind> cases[] = {
        {"1", Value::Kind::Int},           {"-0", Value::Kind::Int},
        {"1.0", Value::Kind::Float},       {"1e2", Value::Kind::Float},
        {"2147483647", Value::Kind::Int},  {"-2147483648", Value::Kind::Int},
        {"2147483648", Value::Kind::Float}, {"123456789012345678901234567890", Value::Kind::Float},
    };
    for (const auto& [text, kind] : cases) {
        Json::Result r = Json::parse(text);
        ASSERT_TRUE(r.ok()) << text;
        EXPECT_EQ(r.value.kind(), kind) << text;
    }
    EXPECT_DOUBLE_EQ(Json::parse("2147483648").value.asFloat(), 2147483648.0);
}

// Floats must read to the very double a full decimal parse gives (the
// reader takes a quicker route for short mantissas and small exponents).
TEST(Json, FloatsReadExactlyAsAFullParse) {
    std::vector<std::string> texts = {
        "0.1",       "-0.0",         "0.0",        "4.35",          "1171.875",       "1e22",
        "1e23",      "9007199254740993", "9007199254740992.0", "123456789012345.6", "0.30000000000000004",
        "1.7976931348623157e308", "5e-324", "2.2250738585072014e-308", "12.5e-3", "1E+2", "-187.5",
        "1234567890123456789.0", "0.000000000000000000001", "3.14159265358979323846264338327950288",
    };
    // The fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937 random(20261231);
    for (int i = 0; i < 20000; ++i) {
        std::string digits = std::to_string(random() % 9 + 1);
        int length = static_cast<int>(random() % 19);
        for (int d = 0; d < length; ++d) digits += static_cast<char>('0' + random() % 10);
        // The point goes after at least one digit. With digits "123", point 1 gives "1.23" and
        // point 3 gives "123.0"; the added 0 is needed because JSON refuses "123.".
        std::size_t point = random() % digits.size() + 1;
        std::string text = (random() % 2 ? "-" : "") + digits.substr(0, point);
        text += "." + (point < digits.size() ? digits.substr(point) : "0");
        // Exponents run from -30 to 30, since random() % 61 yields 0 to 60.
        if (random() % 2) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        texts.push_back(text);
    }
    // Each alone, then all in one list (most entries then have the rest of
    // the text in reach, which the reader reads by a quicker route).
    std::string list = "[";
    for (const std::string& text : texts) list += text + ",";
    // Turns the trailing comma into the closing bracket.
    list.back() = ']';
    Json::Result all = Json::parse(list);
    ASSERT_TRUE(all.ok()) << all.error->describe();
    ASSERT_EQ(all.value.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        double expected = 0;
        // The standard library's correctly rounded parse is the yardstick.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        Json::Result r = Json::parse(text);
        ASSERT_TRUE(r.ok()) << text;
        for (const Value& read : {r.value, all.value.at(i)}) {
            ASSERT_TRUE(read.isFloat()) << text;
            // Comparing bits is stricter than ==, which would accept 0.0 where -0.0 is expected.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(read.asFloat()), std::bit_cast<std::uint64_t>(expected)) << text;
        }
    }
}

// A number reads the same, faults included, alone and as the first entry of
// a long list (where the reader takes a quicker route, with the rest of the
// text known to be in reach).
TEST(Json, NumbersReadTheSameAloneAndInsideLongText) {
    // Holds both valid numbers and refused ones ("2e", "00", "1.", "0x10"); the test asks only
    // that both readings agree, not which of the two outcomes it is.
    const char* numbers[] = {
        "0", "-0", "7", "-7", "2147483647", "-2147483648", "2147483648", "-2147483649", "9999999999",
        "12345678901", "1234567890123456789", "12345678901234567890", "0.5", "-0.5", "0.0", "9375.125",
        "9007199254740992.5", "900719925474099.3", "0.1234567890123456789", "0.12345678901234567890",
        "1234567890.123456789", "1.5e3", "1E-2", "2e", "00", "01.5", "1.", "-", "-.5", "1.e5", "0x10", "1.5.5",
    };
    std::string rest;
    for (int i = 0; i < 40; ++i) rest += ",0";
    for (const char* number : numbers) {
        Json::Result alone = Json::parse(std::string("[") + number + "]");
        Json::Result inside = Json::parse(std::string("[") + number + rest + "]");
        ASSERT_EQ(alone.ok(), inside.ok()) << number;
        if (!alone.ok()) {
            // The number starts at column 2 in both texts, so even the reported position has to be
            // the same.
            EXPECT_EQ(inside.error->describe(), alone.error->describe()) << number;
            continue;
        }
        const Value& a = alone.value.at(0);
        const Value& b = inside.value.at(0);
        EXPECT_EQ(b.kind(), a.kind()) << number;
        EXPECT_EQ(b.asInt(), a.asInt()) << number;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(b.asFloat()), std::bit_cast<std::uint64_t>(a.asFloat())) << number;
    }
}

// Blank runs of any length and mix are skipped; a control byte inside one
// is refused where it stands.
TEST(Json, LongAndMixedBlankRuns) {
    for (std::size_t length : {1, 15, 16, 17, 40}) {
        std::string blank;
        // Cycles through space, tab, carriage return and line feed; length 1 is a lone space, and
        // longer runs mix them.
        for (std::size_t i = 0; i < length; ++i) blank += " \t\r\n"[i % 4];
        const std::string text =
            blank + "[" + blank + "1" + blank + "," + blank + "[" + blank + "2" + blank + "]" + blank + "]" + blank;
        Json::Result r = Json::parse(text);
        ASSERT_TRUE(r.ok()) << length << ": " << r.error->describe();
        EXPECT_EQ(Json::stringify(r.value), "[1,[2]]") << length;
    }
    // The editors' layout: a line break and any number of tabs.
    for (std::size_t tabs = 0; tabs <= 10; ++tabs) {
        const std::string gap = "\n" + std::string(tabs, '\t');
        const std::string text = "[" + gap + "1," + gap + "{\"a\":" + gap + "2" + gap + "}" + gap + "]" + std::string(20, ' ');
        Json::Result r = Json::parse(text);
        ASSERT_TRUE(r.ok()) << tabs << ": " << r.error->describe();
        EXPECT_EQ(Json::stringify(r.value), "[1,{\"a\":2}]") << tabs;
    }
    Json::Result bad = Json::parse("[1," + std::string(20, ' ') + "\f" + std::string(20, ' ') + "2]");
    ASSERT_FALSE(bad.ok());
    // "[1," takes columns 1 to 3 and the spaces 4 to 23, which puts the form feed at 24. Unlike
    // the four JSON blanks, it may not stand between values.
    EXPECT_EQ(bad.error->describe(), "Unexpected character at line 1, column 24");
    Json::Result badAfterTabs = Json::parse("[1,\n\t\t\x01" + std::string(20, ' ') + "2]");
    ASSERT_FALSE(badAfterTabs.ok());
    EXPECT_EQ(badAfterTabs.error->describe(), "Unexpected character at line 2, column 3");
}

// A stray byte that is not UTF-8 (a Latin-1 "é") loads and writes back as it stands.
TEST(Json, RawBytesPassThroughUnchanged) {
    // The \xC3 would open a two-byte UTF-8 sequence, yet the closing quote follows it. The reader
    // must still see that quote as the end of the string.
    const std::string text = "{\"song\":\"Caf\xE9\",\"\xFFkey\":[\"\xC3\"]}";
    Json::Result r = Json::parse(text);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    EXPECT_EQ(r.value.getString("song"), "Caf\xE9");
    EXPECT_EQ(Json::stringify(r.value), text);
}

// Sibling lists of changing sizes (the reader guesses each from the one
// before) keep every entry and hold no spare room.
TEST(Json, SiblingListsOfChangingSizes) {
    std::string many = "[0";
    for (int i = 1; i < 20; ++i) many += "," + std::to_string(i);
    many += "]";
    const std::string text = "[[1,2,3],[4,5,6],[7,8],[9,10,11,12],[],[13]," + many + ",[1,2],[[1],[2,3],[4,5,6]],"
                             "[\"a\",null,true,{\"k\":[1]}],[1,2,3]]";
    Json::Result r = Json::parse(text);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    EXPECT_EQ(Json::stringify(r.value), text);
    std::vector<ArrayRef> lists = {r.value.asArray()};
    // Walks the lists breadth first while adding to the vector, hence the index: push_back may
    // move the vector's storage and would invalidate an iterator.
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // Equal capacity and size means that a wrong guess, too large or too small, was trimmed
        // away in the end.
        EXPECT_EQ(lists[i]->items.capacity(), lists[i]->items.size()) << Json::stringify(Value(lists[i]));
        for (const Value& item : lists[i]->items)
            if (item.isArray()) lists.push_back(item.asArray());
    }
    // The outer list, its 11 direct sublists and the 3 inside [[1],[2,3],[4,5,6]] make 15. The [1]
    // under "k" sits in a record, which this walk does not enter.
    EXPECT_EQ(lists.size(), 15u);
}

TEST(Json, DuplicateKeyKeepsFirstPositionLastValue) {
    Value v = Json::parse(R"({"a": 1, "b": 2, "a": 3})").value;
    // The second "a" replaces the value in place, so "a" stays ahead of "b" but reads 3.
    EXPECT_EQ(v.asRecord()->keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(v.getInt("a"), 3);
}

TEST(Json, SkipsByteOrderMarkAndReadsEscapes) {
    Value v = Json::parse("\xEF\xBB\xBF{\"x\": \"\\ud83c\\udfb5 \\u0041 \\ud800\"}").value;
    EXPECT_EQ(v.getString("x"), "\xF0\x9F\x8E\xB5 A \xEF\xBF\xBD");
}

TEST(Json, RefusesBadTextWithPosition) {
    struct Case {
        const char* text;
        int line, column;
    };
    // Lines and columns count from 1. Text that ends early is reported just past its last
    // character ("[1, 2" at 6), a bad word at its start ("tru" at 1), and a leading zero at the
    // digit after it ("[01]" at 3).
    const Case cases[] = {
        {"", 1, 1},          {"{\"a\": 1,\n  }", 2, 3}, {"[1, 2", 1, 6},     {"{\"a\" 1}", 1, 6},
        {"[01]", 1, 3},      {"[1.]", 1, 4},           {"tru", 1, 1},       {"{} x", 1, 4},
        {"\"abc", 1, 5},     {"[\"\\q\"]", 1, 4},      {"[-]", 1, 2},       {"{'a': 1}", 1, 2},
    };
    for (const auto& c : cases) {
        Json::Result r = Json::parse(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        // A refused text yields null, not the part read before the fault.
        EXPECT_TRUE(r.value.isNull());
        EXPECT_EQ(r.error->line, c.line) << c.text << ": " << r.error->describe();
        EXPECT_EQ(r.error->column, c.column) << c.text << ": " << r.error->describe();
    }
}

TEST(Json, DeepNestingIsRefusedWithoutCrash) {
    for (const char* open : {"[", "{\"a\":"}) {
        std::string text;
        // Deep enough that a reader recursing without a limit could exhaust the stack; lists and
        // objects must both count towards the depth.
        for (int i = 0; i < 100000; ++i) text += open;
        Json::Result r = Json::parse(text);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error->message, "Nesting too deep");
    }
    // The limit is inclusive: exactly maxDepth nested lists still parse.
    std::string fine(Json::maxDepth, '[');
    fine += std::string(Json::maxDepth, ']');
    EXPECT_TRUE(Json::parse(fine).ok());
}

TEST(Json, WriterNumberFormsAndCompactLayout) {
    // A whole double is written without a point, so fmod(-3, 8) + 8 = -3 + 8 comes out as 5. JSON
    // has no form for NaN or infinity, so both become null.
    RecordRef rec = ValueRecord::make({{"whole", 3.0},
                                       {"lane", std::fmod(-3.0, 8.0) + 8},
                                       {"third", 1.0 / 3.0},
                                       {"sum", 0.1 + 0.2},
                                       {"nan", std::nan("")},
                                       {"inf", INFINITY},
                                       {"ctl", std::string("a\x01\b\f\r")},
                                       {"list", ValueArray::make({1, Value(), false})},
                                       {"empty", ValueRecord::make()}});
    EXPECT_EQ(Json::stringify(rec),
              R"({"whole":3,"lane":5,"third":0.3333333333333333,"sum":0.30000000000000004,"nan":null,)"
              R"("inf":null,"ctl":"a\u0001\b\f\r","list":[1,null,false],"empty":{}})");
    Value back = Json::parse(Json::stringify(rec)).value;
    // The written digits are enough to get the identical double back.
    EXPECT_EQ(back.getFloat("third"), 1.0 / 3.0);
}

TEST(Json, MapsObjectsAndCycles) {
    MapRef map = ValueMap::make();
    map->set(120, "x");
    // JSON keys are strings, so the integer key 120 is written in quotes.
    EXPECT_EQ(Json::stringify(map), R"({"120":"x"})");

    TraceCapture trace;
    Log::setEcho(false);
    RecordRef rec = ValueRecord::make({{"obj", makeRef<FlxBasic>()}, {"f", Value::function({})}});
    EXPECT_EQ(Json::stringify(rec), R"({"obj":null,"f":null})");
    // Both values are written as null, but only one line is traced for the two.
    EXPECT_EQ(trace.lines().size(), 1u);

    ArrayRef cyclic = ValueArray::make();
    // The list now contains itself. Writing it has to come to an end, with a null somewhere in the
    // text.
    cyclic->push(cyclic);
    std::string text = Json::stringify(cyclic);
    EXPECT_NE(text.find("null"), std::string::npos);
    // Drops the list's reference to itself, so that the cycle does not outlive the test.
    cyclic->items.clear();
    Log::setEcho(true);
}

TEST(Json, ParseOrNullTracesTheFault) {
    TraceCapture trace;
    Log::setEcho(false);
    // The caller gets just a null; the reason goes to the log under the name passed in. The text
    // is one character long, so its end is at column 2.
    EXPECT_TRUE(Json::parseOrNull("{", "data/week1.json").isNull());
    Log::setEcho(true);
    EXPECT_TRUE(trace.contains("[engine] Json: data/week1.json: Unexpected end of text at line 1, column 2"));
}
