// Colours, numeric helpers, time texts and sort comparators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/StableSort.h"
#include "flixel/math/FlxMath.h"
#include "flixel/util/FlxColor.h"
#include "flixel/util/FlxSort.h"
#include "flixel/util/FlxStringUtil.h"

namespace {

TEST(FlxColorTest, BuildersClampAndRoundChannels) {
    struct Case {
        const char* what;
        FlxColor got;
        std::uint32_t want;
    };
    // Results are packed as 0xAARRGGBB with alpha FF by default. 300 clamps to FF and -5 to 00;
    // 0.5 × 255 = 127.5 rounds up to 128, which is 0x80. Hues wrap by whole turns, so -120 is 240,
    // blue. In HSL a lightness of 0.25 at full saturation peaks at 0.5, hence 0x80 for the dark
    // red, and lightness 1 is white whatever the hue.
    const Case cases[] = {
        {"rgb clamps", FlxColor::fromRGB(300, -5, 128), 0xFFFF0080u},
        {"rgb alpha", FlxColor::fromRGB(1, 2, 3, 0x40), 0x40010203u},
        {"rgb float halves up", FlxColor::fromRGBFloat(1, 0.5, 0, 1), 0xFFFF8000u},
        {"hsb red", FlxColor::fromHSB(0, 1, 1), 0xFFFF0000u},
        {"hsb green", FlxColor::fromHSB(120, 1, 1), 0xFF00FF00u},
        {"hsb half blue", FlxColor::fromHSB(240, 1, 0.5), 0xFF000080u},
        {"hsb pale yellow", FlxColor::fromHSB(60, 0.5, 1), 0xFFFFFF80u},
        {"hsb wraps 360", FlxColor::fromHSB(360, 1, 1), 0xFFFF0000u},
        {"hsb wraps negative", FlxColor::fromHSB(-120, 1, 1), 0xFF0000FFu},
        {"hsb alpha", FlxColor::fromHSB(0, 1, 1, 0.5), 0x80FF0000u},
        {"hsl gray", FlxColor::fromHSL(0, 0, 0.5), 0xFF808080u},
        {"hsl green", FlxColor::fromHSL(120, 1, 0.5), 0xFF00FF00u},
        {"hsl dark red", FlxColor::fromHSL(0, 1, 0.25), 0xFF800000u},
        {"hsl white", FlxColor::fromHSL(200, 0.7, 1), 0xFFFFFFFFu},
    };
    for (const Case& c : cases) EXPECT_EQ(std::uint32_t(c.got), c.want) << c.what;
}

TEST(FlxColorTest, FromStringReadsHexAndNames) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> want;
    };
    // Six digits get alpha FF, eight carry their own. The prefix may be "#", "0x" or "0X", and
    // "White" shows that the case of names does not matter. Five or ten digits, a bare prefix, a
    // digit beyond F, an unknown name and empty text give no colour, which differs from the valid
    // colour 0x00000000.
    const Case cases[] = {
        {"#FF8000", 0xFFFF8000u},   {"#80ff8000", 0x80FF8000u}, {"0xff8000", 0xFFFF8000u},
        {"0x80FF8000", 0x80FF8000u}, {"0X00000000", 0x00000000u}, {"red", 0xFFFF0000u},
        {"White", 0xFFFFFFFFu},     {"zzz", std::nullopt},       {"#12345", std::nullopt},
        {"0x", std::nullopt},       {"", std::nullopt},          {"#GG0000", std::nullopt},
        {"0xFF00000000", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<FlxColor> got = FlxColor::fromString(c.text);
        // Compares presence first and stops on a mismatch, so the dereference of want below is
        // valid whenever got holds a colour.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(std::uint32_t(*got), *c.want) << c.text;
        }
    }
}

TEST(FlxColorTest, InterpolatesEachChannelHalvesUp) {
    // Alpha is blended like the other channels: halfway between FF and 00 is 127.5, which becomes
    // 0x80 whether the channel rises or falls.
    EXPECT_EQ(std::uint32_t(FlxColor::interpolate(0xFF000000u, 0x00FFFFFFu, 0.5)), 0x80808080u);
    // One step apart: red 10.5 becomes 11 (0B) and green 20.5 becomes 21 (15), while the equal
    // channels stay put.
    EXPECT_EQ(std::uint32_t(FlxColor::interpolate(0xFF0A1400u, 0xFF0B1500u, 0.5)), 0xFF0B1500u);
    EXPECT_EQ(std::uint32_t(FlxColor::interpolate(0x11223344u, 0x55667788u, 0)), 0x11223344u);
    EXPECT_EQ(std::uint32_t(FlxColor::interpolate(0x11223344u, 0x55667788u, 1)), 0x55667788u);
}

TEST(FlxColorTest, ChannelsReadAndWrite) {
    FlxColor color = 0x12345678u;
    EXPECT_EQ(color.alpha(), 0x12);
    EXPECT_EQ(color.red(), 0x34);
    EXPECT_EQ(color.green(), 0x56);
    EXPECT_EQ(color.blue(), 0x78);
    // The setters clamp as the builders do: 300 gives FF, -4 gives 00, and alpha 0.5 gives 0x80.
    // Green was not written and keeps its 56.
    color.setRed(300);
    color.setBlue(-4);
    color.setAlphaFloat(0.5);
    EXPECT_EQ(std::uint32_t(color), 0x80FF5600u);
    // Reads back the stored whole step, 128 / 255 or about 0.502, and not the 0.5 that was
    // written.
    EXPECT_NEAR(color.alphaFloat(), 128 / 255.0, 1e-12);
    // The same 32 bits read as a signed number: all bits set is -1.
    EXPECT_EQ(FlxColor(0xFFFFFFFFu).toInt(), -1);
    EXPECT_EQ(FlxColor(0x0000FF00u).opaque(), FlxColor::LIME);
    EXPECT_EQ(FlxColor::RED.toHexString(), "0xFFFF0000");
    EXPECT_EQ(FlxColor::RED.toHexString(false), "#FF0000");

    // Goes through 8-bit channels, here 102, 170 and 204, so the values read back are compared
    // with a tolerance for rounding.
    FlxColor teal = FlxColor::fromHSB(200, 0.5, 0.8);
    EXPECT_NEAR(teal.hue(), 200, 1);
    EXPECT_NEAR(teal.saturation(), 0.5, 0.01);
    EXPECT_NEAR(teal.brightness(), 0.8, 0.01);
    EXPECT_NEAR(FlxColor::GRAY.lightness(), 0.502, 0.001);
}

TEST(FlxMathTest, FormulasAndRounding) {
    EXPECT_DOUBLE_EQ(FlxMath::remapToRange(5, 0, 10, 100, 200), 150);
    EXPECT_DOUBLE_EQ(FlxMath::remapToRange(15, 0, 10, 0, 1), 1.5);  // not clamped
    // The target range may run backwards: 2 lies a fifth of the way from 10 down to 0, which is 8.
    EXPECT_DOUBLE_EQ(FlxMath::remapToRange(2, 0, 10, 10, 0), 8);

    // Scales, rounds, scales back: 12.5 becomes 13 and gives 1.3, while -12.5 becomes -12 and
    // gives -1.2.
    EXPECT_DOUBLE_EQ(FlxMath::roundDecimal(1.25, 1), 1.3);
    EXPECT_DOUBLE_EQ(FlxMath::roundDecimal(-1.25, 1), -1.2);  // halves go up
    EXPECT_DOUBLE_EQ(FlxMath::roundDecimal(3.14159, 3), 3.142);
    EXPECT_DOUBLE_EQ(FlxMath::roundDecimal(7.5, 0), 8);

    EXPECT_DOUBLE_EQ(FlxMath::bound(5, 0, 3), 3);
    // A bound that is left out, or nullopt, leaves that side open.
    EXPECT_DOUBLE_EQ(FlxMath::bound(-1, 0), 0);
    EXPECT_DOUBLE_EQ(FlxMath::bound(5, std::nullopt, 10), 5);
    EXPECT_DOUBLE_EQ(FlxMath::bound(5), 5);

    EXPECT_DOUBLE_EQ(FlxMath::lerp(10, 20, 0.25), 12.5);
    // The default tolerance accepts a difference of 1e-8 and rejects 0.001; a third argument
    // replaces it.
    EXPECT_TRUE(FlxMath::equal(1, 1 + 1e-8));
    EXPECT_FALSE(FlxMath::equal(1, 1.001));
    EXPECT_TRUE(FlxMath::equal(1, 1.001, 0.01));
    EXPECT_EQ(FlxMath::MAX_VALUE_INT, 2147483647);
    EXPECT_EQ(FlxMath::MIN_VALUE_INT, std::numeric_limits<int>::min());
}

TEST(FlxStringUtilTest, FormatsTimes) {
    struct Case {
        double seconds;
        bool showMS;
        const char* want;
    };
    // Fractions are cut, not rounded: 3599.999 stays 59:59 and 65.257 shows .25. Hundredths are
    // padded to two digits, negative and NaN times show as zero, and minutes run on past 59
    // instead of turning into hours.
    const Case cases[] = {
        {65, false, "1:05"},       {0, false, "0:00"},        {-3, false, "0:00"},
        {600.5, false, "10:00"},   {3599.999, false, "59:59"}, {65.257, true, "1:05.25"},
        {5.07, true, "0:05.07"},   {-1, true, "0:00.00"},     {std::nan(""), false, "0:00"},
        {7200, false, "120:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(FlxStringUtil::formatTime(c.seconds, c.showMS), c.want) << c.seconds;
}

// The id is the position before sorting, so the order of ids afterwards shows whether ties kept
// their places.
struct Placed {
    double y;
    int id;
};

TEST(FlxSortTest, ComparatorsOrderByValueAndY) {
    // A negative result puts the first value in front. DESCENDING turns the sign around, and equal
    // values give 0.
    EXPECT_EQ(FlxSort::byValues(FlxSort::ASCENDING, 1, 2), -1);
    EXPECT_EQ(FlxSort::byValues(FlxSort::ASCENDING, 2, 1), 1);
    EXPECT_EQ(FlxSort::byValues(FlxSort::DESCENDING, 1, 2), 1);
    EXPECT_EQ(FlxSort::byValues(FlxSort::DESCENDING, 3, 3), 0);

    std::vector<Ref<Placed>> items = {makeRef<Placed>(Placed{30, 0}), makeRef<Placed>(Placed{10, 1}),
                                      makeRef<Placed>(Placed{30, 2}), makeRef<Placed>(Placed{20, 3})};
    // The sort wants a "comes before" test, hence < 0; a tie answers false both ways. The y values
    // 30, 10, 30, 20 become 10, 20, 30, 30.
    stableMergeSort(items, [](const Ref<Placed>& a, const Ref<Placed>& b) {
        return FlxSort::byY(FlxSort::ASCENDING, a, b) < 0;
    });
    std::vector<int> order;
    for (const auto& item : items) order.push_back(item->id);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));  // equal y keep their order
}

}  // namespace
