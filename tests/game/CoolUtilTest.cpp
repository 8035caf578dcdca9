// Difficulty suffixes, text lists, number ranges and clamping.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CoolUtil.h"
#include "PlayState.h"
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"
#include "ModTreeFixture.h"

namespace {

using Lines = std::vector<std::string>;

struct SuffixCase {
    const char* name;
    std::string difficulty;
    std::string suffix;
};

// The parameter comes in through WithParamInterface because ModTreeTest is already a test fixture;
// TestWithParam would bring in a second Test base.
class DifficultySuffix : public ModTreeTest, public ::testing::WithParamInterface<SuffixCase> {};

TEST_P(DifficultySuffix, OnlyTheExactDefaultHasNoSuffix) {
    // The case's difficulty sits at index 1, behind a filler. The list is static and shared by all
    // tests, so a test that depends on it sets it first.
    CoolUtil::difficulties = {"Easy", GetParam().difficulty};
    EXPECT_EQ(CoolUtil::getDifficultyFilePath(1), GetParam().suffix);
}

// The comparison with the default is done with case: Normal has no suffix but normal gets one.
// Other names are lower-cased, spaces become hyphens and a hyphen goes in front, so Erect Mode
// gives -erect-mode.
INSTANTIATE_TEST_SUITE_P(Cases, DifficultySuffix,
                         ::testing::Values(SuffixCase{"Normal", "Normal", ""},
                                           SuffixCase{"LowerNormal", "normal", "-normal"},
                                           SuffixCase{"Hard", "Hard", "-hard"},
                                           SuffixCase{"Spaced", "Erect Mode", "-erect-mode"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModTreeTest, DifficultyOutsideTheListIsHarmless) {
    CoolUtil::difficulties = CoolUtil::defaultDifficulties;
    EXPECT_EQ(CoolUtil::getDifficultyFilePath(0), "-easy");
    // The default list has indices 0 to 2, so 3 is the first one past its end. An index out of
    // range on either side gives an empty suffix.
    EXPECT_EQ(CoolUtil::getDifficultyFilePath(3), "");
    EXPECT_EQ(CoolUtil::getDifficultyFilePath(-1), "");
    PlayState::storyDifficulty = 7;
    EXPECT_EQ(CoolUtil::getDifficultyFilePath(), "");
    EXPECT_EQ(CoolUtil::difficultyString(), "");
    // storyDifficulty is static; without this the out-of-range 7 would carry over into later
    // tests.
    PlayState::resetForTests();
}

// Calls a static method by name on the class itself, the way reflection reaches it, so a test can
// hold the result against the direct call.
Value byName(const ClassInfo* cls, const char* name, std::vector<Value> args) {
    return Reflect::callMethod(Value(cls), name, args);
}

// Without an index both read the difficulty being played.
TEST_F(ModTreeTest, DifficultyDefaultsToTheOneBeingPlayed) {
    CoolUtil::difficulties = CoolUtil::defaultDifficulties;
    const ClassInfo* cool = Type::resolveClass("CoolUtil");
    ASSERT_NE(cool, nullptr);
    const struct {
        int storyDifficulty;
        const char* suffix;
        const char* upper;
    } cases[] = {{0, "-easy", "EASY"}, {1, "", "NORMAL"}, {2, "-hard", "HARD"}};
    for (const auto& c : cases) {
        PlayState::storyDifficulty = c.storyDifficulty;
        EXPECT_EQ(CoolUtil::getDifficultyFilePath(), c.suffix) << c.storyDifficulty;
        EXPECT_EQ(CoolUtil::difficultyString(), c.upper) << c.storyDifficulty;
        // The empty argument list checks that the default also applies in a call by name, apart
        // from the default of the C++ function.
        EXPECT_EQ(byName(cool, "getDifficultyFilePath", {}).asString(), c.suffix);
        EXPECT_EQ(byName(cool, "difficultyString", {}).asString(), c.upper);
        // An index given still wins.
        EXPECT_EQ(CoolUtil::getDifficultyFilePath(0), "-easy");
        EXPECT_EQ(byName(cool, "getDifficultyFilePath", {Value(0)}).asString(), "-easy");
    }
    PlayState::resetForTests();
}

TEST_F(ModTreeTest, TextFileLinesAreTrimmed) {
    // Windows line ends, a tab, a blank line inside and blank lines at the end.
    EXPECT_EQ(CoolUtil::coolTextFile("mods/ModB/data/lines.txt"), (Lines{"first line", "second", "", "fourth"}));
    // A missing file gives a list with no lines, unlike an empty text passed to listFromString,
    // which gives one empty line.
    EXPECT_EQ(CoolUtil::coolTextFile("mods/ModB/data/missing.txt"), Lines{});
    EXPECT_EQ(CoolUtil::coolTextFile("modsList.txt"), (Lines{"ModB|1", "ModA|0"}));
}

TEST_F(ModTreeTest, TextFileOutsideTheContentTreesIsMissing) {
    EXPECT_EQ(CoolUtil::coolTextFile("secret.txt"), Lines{});
    // Starting with mods/ is not enough: a path that climbs out of the tree again is treated like
    // a missing file.
    EXPECT_EQ(CoolUtil::coolTextFile("mods/../secret.txt"), Lines{});
    EXPECT_TRUE(trace.contains("Rejected path: secret.txt"));
}

TEST_F(ModTreeTest, ListFromString) {
    EXPECT_EQ(CoolUtil::listFromString(""), Lines{""});
    // The line end at the very end adds no further entry, while the blank line in the middle is
    // kept as an empty string.
    EXPECT_EQ(CoolUtil::listFromString(" a \n\n b\r\n"), (Lines{"a", "", "b"}));
}

TEST_F(ModTreeTest, NumberRanges) {
    EXPECT_EQ(CoolUtil::numberArray(5), (std::vector<int>{0, 1, 2, 3, 4}));
    // The upper bound comes first and is excluded, the lower one second and included: 5 and 2 give
    // 2, 3, 4. An upper bound at or below the lower one gives an empty list.
    EXPECT_EQ(CoolUtil::numberArray(5, 2), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(CoolUtil::numberArray(2, 2).empty());
    EXPECT_TRUE(CoolUtil::numberArray(-3, 2).empty());
    // Two values at the very bottom of the int range, where stepping below the lower bound would
    // overflow.
    EXPECT_EQ(CoolUtil::numberArray(INT32_MIN + 2, INT32_MIN), (std::vector<int>{INT32_MIN, INT32_MIN + 1}));
}

TEST_F(ModTreeTest, BoundTo) {
    EXPECT_EQ(CoolUtil::boundTo(1.5, 0, 1), 1);
    EXPECT_EQ(CoolUtil::boundTo(-1, 0, 1), 0);
    EXPECT_EQ(CoolUtil::boundTo(0.25, 0, 1), 0.25);
}

struct ColourCase {
    const char* name;
    // Points written in the frame area, in order: colour and count.
    std::vector<std::pair<std::uint32_t, int>> points;
    std::uint32_t expected;
};

class DominantColour : public ModTreeTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(DominantColour, CountsTheFrameAreaOfTheBitmap) {
    auto sprite = makeRef<FlxSprite>();
    // 6 x 5 of fully transparent black, then the case's points row by row.
    sprite->makeGraphic(6, 5, 0x00000000, true);
    int at = 0;
    for (auto [colour, count] : GetParam().points)
        for (int i = 0; i < count; ++i, ++at) sprite->pixels()->setPixel32(at % 6, at / 6, colour);
    EXPECT_EQ(static_cast<std::uint32_t>(CoolUtil::dominantColor(sprite)), GetParam().expected);
}

// Opaque black is passed over, so 10 red pixels beat 20 black ones, and opaque black is the answer
// when nothing else is found. Transparent pixels do not count either. Colours are compared with
// their alpha, so the half-transparent red wins 3 to 2 and is returned unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, DominantColour,
    ::testing::Values(ColourCase{"RedOverMoreBlack", {{0xFF000000, 20}, {0xFFFF0000, 10}}, 0xFFFF0000},
                      ColourCase{"OnlyTransparent", {}, 0xFF000000},
                      ColourCase{"OnlyBlack", {{0xFF000000, 30}}, 0xFF000000},
                      ColourCase{"TieGoesToTheLaterColour", {{0xFF00FF00, 4}, {0xFF0000FF, 4}}, 0xFF0000FF},
                      ColourCase{"HalfTransparentKeepsItsAlpha", {{0x80FF0000, 3}, {0xFF00FF00, 2}}, 0x80FF0000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModTreeTest, DominantColourOfNothingIsOpaqueBlack) {
    EXPECT_EQ(static_cast<std::uint32_t>(CoolUtil::dominantColor(nullptr)), 0xFF000000u);
    // A new sprite that was never given a graphic must be handled like a null one.
    EXPECT_EQ(static_cast<std::uint32_t>(CoolUtil::dominantColor(makeRef<FlxSprite>())), 0xFF000000u);
}

TEST_F(ModTreeTest, BrowserLoadOpensOnlyWebAddresses) {
    TestDriver driver;
    CoolUtil::browserLoad("example.org/page");
    CoolUtil::browserLoad("https://example.org/a b\"c");
    // The scheme test is case-sensitive, so an upper-case scheme gets the prefix too.
    CoolUtil::browserLoad("HTTPS://example.org");
    // Whatever a mod writes, it stays one http address.
    CoolUtil::browserLoad("file:///etc/passwd");
    CoolUtil::browserLoad("javascript:alert('x')");
    // The list is in call order. Spaces and both kinds of quote come out percent-encoded, while
    // colons and slashes stay as they are.
    EXPECT_EQ(driver.platform().openedURLs(),
              (std::vector<std::string>{"http://example.org/page", "https://example.org/a%20b%22c",
                                        "http://HTTPS://example.org", "http://file:///etc/passwd",
                                        "http://javascript:alert(%27x%27)"}));
}

}  // namespace
