// The texts a host's callbacks were passed lately: the same text again is
// the same shared value, and a reused address never gives a stale one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lua/Convert.h"

TEST(ConvertTextCache, SharesRepeatedTextsAndComparesEveryHit) {
    Convert::TextCache texts;
    char place[] = "strumLine.x";
    Value first = texts.text(place, 11);
    EXPECT_EQ(first.asString(), "strumLine.x");
    EXPECT_EQ(&texts.text(place, 11).asString(), &first.asString());
    // Another string at the same address (Lua reuses freed memory).
    std::memcpy(place, "boyfriend.x", 11);
    EXPECT_EQ(texts.text(place, 11).asString(), "boyfriend.x");
    EXPECT_EQ(texts.text(place, 9).asString(), "boyfriend");
    EXPECT_EQ(texts.text(place, 0).asString(), "");
    EXPECT_EQ(first.asString(), "strumLine.x");  // a value given out keeps its text
    // Long texts are converted every time, never kept.
    const std::string longText(Convert::TextCache::LONGEST + 1, 'x');
    Value longValue = texts.text(longText.data(), longText.size());
    EXPECT_EQ(longValue.asString(), longText);
    EXPECT_NE(&texts.text(longText.data(), longText.size()).asString(), &longValue.asString());
}
