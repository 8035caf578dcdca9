// Haxe-like conversions: text forms, parsing, truncation, rounding, remainders.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Math.h"
#include "core/Std.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"

// Numbers show at most 15 significant digits without trailing zeros, so 0.1 + 0.2, which is stored
// as slightly more than 0.3, prints as "0.3". Very large and very small values change to exponent
// form with a sign and at least two exponent digits.
TEST(Std, FloatTextForms) {
    const std::pair<double, const char*> cases[] = {
        {152.3, "152.3"},
        {153.0, "153"},
        {0.1 + 0.2, "0.3"},
        {1e21, "1e+21"},
        {1.5e-5, "1.5e-05"},
        {-2.5, "-2.5"},
        {123456789012345.0, "123456789012345"},
        {1.0 / 3.0, "0.333333333333333"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Std::string(value), text);
}

// Strings inside arrays and records appear without quotes, so the text is for reading and cannot
// be parsed back reliably.
TEST(Std, ValueTextForms) {
    EXPECT_EQ(Std::string(Value()), "null");
    EXPECT_EQ(Std::string(Value(true)), "true");
    EXPECT_EQ(Std::string(Value(-4)), "-4");
    EXPECT_EQ(Std::string(Value(ValueArray::make({1, 2.5, "x", Value()}))), "[1,2.5,x,null]");
    EXPECT_EQ(Std::string(Value(ValueRecord::make({{"a", 1}, {"b", "x"}}))), "{a: 1, b: x}");
    EXPECT_EQ(Std::string(Value::function([](std::span<const Value>) { return Value(); })), "<function>");
}

// The array contains itself, so printing has to stop by its own limit; "..." marks the place where
// it gave up.
TEST(Std, CyclicArrayTextIsBounded) {
    ArrayRef list = ValueArray::make({1});
    list->push(list);
    std::string text = Std::string(Value(list));
    EXPECT_EQ(text.substr(0, 6), "[1,[1,");
    EXPECT_NE(text.find("..."), std::string::npos);
    list->items.clear();  // break the cycle
}

// The fraction is cut towards zero, NaN becomes 0 and values out of range stop at the nearest
// limit. A plain cast would be undefined for the last two. The minimum is written as a subtraction
// because 2147483648 does not fit an int literal.
TEST(Std, ToInt32TruncatesAndSaturates) {
    EXPECT_EQ(toInt32(12.7), 12);
    EXPECT_EQ(toInt32(-12.7), -12);
    EXPECT_EQ(toInt32(std::nan("")), 0);
    EXPECT_EQ(toInt32(1e20), 2147483647);
    EXPECT_EQ(toInt32(-1e20), -2147483647 - 1);
    EXPECT_EQ(toInt32(std::numeric_limits<double>::infinity()), 2147483647);
}

// Parsing skips leading white space and stops at the first character that does not fit; without
// any digit there is no result. Decimals stop at the int limits. Hex is taken as a 32-bit pattern,
// so 0xFFFF0000 is -65536, and a longer number becomes all ones, which is -1.
TEST(Std, ParseInt) {
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"12abc", 12},        {" -7", -7},         {"\t\n+42", 42},         {"abc", std::nullopt},
        {"", std::nullopt},   {"-", std::nullopt}, {"0x1F", 31},            {"0XfF", 255},
        {"0xFFFF0000", -65536}, {"0x123456789", -1}, {"0x", std::nullopt}, {"-0x10", -16},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"007", 7},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Std::parseInt(text), expected) << text;
}

// Hex is not understood here: "0x10" stops at the x and gives 0. An exponent without digits is
// ignored, so "1e" is 1.
TEST(Std, ParseFloat) {
    const std::pair<const char*, double> cases[] = {
        {"1.5abc", 1.5}, {" -2.25", -2.25}, {".5", 0.5}, {"5.", 5}, {"0x10", 0},
        {"1e3", 1000},   {"1e", 1},         {"2E-2x", 0.02}, {"+3", 3}, {"1e999", INFINITY},
    };
    for (const auto& [text, expected] : cases) EXPECT_DOUBLE_EQ(Std::parseFloat(text), expected) << text;
    // NaN is unequal even to itself, so these cases need isnan() and cannot sit in the table
    // above.
    for (const char* text : {"abc", "", ".", "-", "e5"}) EXPECT_TRUE(std::isnan(Std::parseFloat(text))) << text;
}

// Halves round upwards, so -12.5 gives -12 while -12.51 gives -13. Remainders keep the sign of the
// dividend, and a zero divisor gives 0.
TEST(Std, RoundingAndRemainders) {
    EXPECT_EQ(Math::round(23.5), 24);
    EXPECT_EQ(Math::round(-12.5), -12);
    EXPECT_EQ(Math::round(-12.51), -13);
    EXPECT_EQ(Math::floor(-0.5), -1);
    EXPECT_EQ(Math::ceil(1e300), 2147483647);
    EXPECT_EQ(Std::imod(-1, 4), -1);
    EXPECT_EQ(Std::imod(-4, 4), 0);
    EXPECT_EQ(Std::imod(5, 0), 0);
    // The smallest int with -1 is undefined for the built-in % operator, because the matching
    // quotient does not fit an int.
    EXPECT_EQ(Std::imod(-2147483647 - 1, -1), 0);
    EXPECT_EQ(Std::idiv(7, 0), 0);
    EXPECT_DOUBLE_EQ(Std::fmod(-1, 4), -1);
    EXPECT_TRUE(std::isnan(Math::min(1, NAN)));
}
