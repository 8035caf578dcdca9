// String helpers: code-point positions, Haxe clamping, never throwing.
#include <gtest/gtest.h>

#include "core/StringTools.h"

using namespace StringTools;

// Splitting keeps empty pieces, also at the end, and an empty text gives one empty piece rather
// than none. An empty separator cuts between code points, so "é" stays whole although it takes two
// bytes in UTF-8.
TEST(StringTools, TrimAndSplit) {
    EXPECT_EQ(trim("\t\n x y \r\v\f"), "x y");
    EXPECT_EQ(ltrim("  a "), "a ");
    EXPECT_EQ(rtrim("  a "), "  a");
    EXPECT_EQ(split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(split("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(split("hé!", ""), (std::vector<std::string>{"h", "é", "!"}));
    EXPECT_EQ(split("a::b::", "::"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(replace("a-b-c", "-", "+"), "a+b+c");
    // An empty search text puts the replacement between the characters, but not before the first
    // or after the last.
    EXPECT_EQ(replace("abc", "", "."), "a.b.c");
}

// The text has five code points in eight UTF-8 bytes. "b" is at position 2, while its byte offset
// is 3.
TEST(StringTools, PositionsCountCodePoints) {
    const std::string s = "añb€c";
    EXPECT_EQ(length(s), 5);
    EXPECT_EQ(indexOf(s, "b"), 2);
    EXPECT_EQ(indexOf(s, "c", 4), 4);
    EXPECT_EQ(indexOf(s, "a", 1), -1);
    EXPECT_EQ(lastIndexOf("abab", "ab"), 2);
    // The start is the last position at which a match may begin, so the one at 2 is passed over.
    EXPECT_EQ(lastIndexOf("abab", "ab", 1), 0);
    EXPECT_EQ(charAt(s, 3), "€");
    EXPECT_EQ(charAt(s, 9), "");
    EXPECT_EQ(charCodeAt(s, 1), 0xF1);
    EXPECT_EQ(charCodeAt(s, -1), std::nullopt);
    EXPECT_EQ(substr(s, 1, 3), "ñb€");
}

// For substr() a negative position counts from the end and stops at 0, so -3 starts at 2 and -10
// at the beginning. A negative length leaves that many characters off the end. substring() instead
// treats negatives as 0 and swaps its bounds if they are reversed.
TEST(StringTools, SubstrAndSubstringClamp) {
    const std::tuple<int, std::optional<int>, const char*> substrCases[] = {
        {0, std::nullopt, "hello"}, {-3, std::nullopt, "llo"}, {-10, 2, "he"}, {3, 100, "lo"},
        {9, 2, ""},                 {1, 0, ""},                {1, -1, "ell"},
    };
    for (const auto& [pos, len, expected] : substrCases) EXPECT_EQ(substr("hello", pos, len), expected) << pos;
    EXPECT_EQ(substring("hello", 1, 3), "el");
    EXPECT_EQ(substring("hello", 3, 1), "el");
    EXPECT_EQ(substring("hello", -5, 2), "he");
    EXPECT_EQ(substring("hello", 2), "llo");
    EXPECT_EQ(substring("hello", 2, 99), "llo");
}

// Only ASCII letters change case. Padding never shortens a text, and an empty pad returns the text
// as it is, since adding it could never reach the length.
TEST(StringTools, CaseAndPadding) {
    EXPECT_EQ(toLowerCase("AbC-É"), "abc-É");
    EXPECT_EQ(toUpperCase("abc-é"), "ABC-é");
    EXPECT_EQ(lpad("7", "0", 3), "007");
    EXPECT_EQ(rpad("ab", "-", 4), "ab--");
    EXPECT_EQ(lpad("abc", "0", 2), "abc");
    EXPECT_EQ(lpad("x", "", 5), "x");
    EXPECT_EQ(hex(0xFF00FFu, 8), "00FF00FF");
    EXPECT_TRUE(startsWith("chart.json", "chart"));
    EXPECT_TRUE(endsWith("chart.json", ".json"));
    EXPECT_FALSE(endsWith("n", ".json"));
    EXPECT_TRUE(contains("a.b", "."));
}
