// Every easing curve against its formula at the quarter points, exact ends.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "flixel/tweens/FlxEase.h"

namespace {

struct EaseCase {
    // Looks up the curve and also names the generated test, so it must be unique and made of
    // letters, digits or underscores.
    std::string name;
    std::array<double, 3> quarters;  // f(0.25), f(0.5), f(0.75)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EaseCase; without it a failure would show the raw bytes of the struct.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class EaseCurves : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurves, MatchFormulaAndHitTheEnds) {
    const EaseCase& c = GetParam();
    // Fetched by name, so a name tied to the wrong curve fails here as well. The assertion below
    // stops before a null curve is called.
    EaseCurve curve = FlxEase::byName(c.name);
    ASSERT_NE(curve, nullptr) << c.name;
    // Compared exactly, since a curve may need special care at its ends: the power 2^(10(t - 1))
    // behind expoIn would give about 0.001 at 0.
    EXPECT_EQ(curve(0), 0.0);
    EXPECT_EQ(curve(1), 1.0);
    EXPECT_NEAR(curve(0.25), c.quarters[0], 1e-12);
    EXPECT_NEAR(curve(0.5), c.quarters[1], 1e-12);
    EXPECT_NEAR(curve(0.75), c.quarters[2], 1e-12);
}

// Worked for quad: In is t², so 0.25 gives 0.0625; Out is 1 - In(1 - t), so 1 - 0.5625 = 0.4375;
// InOut runs In at double speed and half height, so 0.5² / 2 = 0.125. Results outside 0 to 1 are
// expected from overshooting curves such as backIn and elasticOut.
INSTANTIATE_TEST_SUITE_P(All, EaseCurves, ::testing::Values(
    EaseCase{"linear", {0.25, 0.5, 0.75}},
    EaseCase{"quadIn", {0.0625, 0.25, 0.5625}},
    EaseCase{"quadOut", {0.4375, 0.75, 0.9375}},
    EaseCase{"quadInOut", {0.125, 0.5, 0.875}},
    EaseCase{"cubeIn", {0.015625, 0.125, 0.421875}},
    EaseCase{"cubeOut", {0.578125, 0.875, 0.984375}},
    EaseCase{"cubeInOut", {0.0625, 0.5, 0.9375}},
    EaseCase{"quartIn", {0.00390625, 0.0625, 0.31640625}},
    EaseCase{"quartOut", {0.68359375, 0.9375, 0.99609375}},
    EaseCase{"quartInOut", {0.03125, 0.5, 0.96875}},
    EaseCase{"quintIn", {0.0009765625, 0.03125, 0.2373046875}},
    EaseCase{"quintOut", {0.7626953125, 0.96875, 0.9990234375}},
    EaseCase{"quintInOut", {0.015625, 0.5, 0.984375}},
    EaseCase{"sineIn", {0.0761204674887133, 0.292893218813452, 0.61731656763491}},
    EaseCase{"sineOut", {0.38268343236509, 0.707106781186547, 0.923879532511287}},
    EaseCase{"sineInOut", {0.146446609406726, 0.5, 0.853553390593274}},
    EaseCase{"circIn", {0.0317541634481457, 0.133974596215561, 0.338562172233852}},
    EaseCase{"circOut", {0.661437827766148, 0.866025403784439, 0.968245836551854}},
    EaseCase{"circInOut", {0.0669872981077807, 0.5, 0.933012701892219}},
    EaseCase{"expoIn", {0.0055242717280199, 0.03125, 0.176776695296637}},
    EaseCase{"expoOut", {0.823223304703363, 0.96875, 0.99447572827198}},
    EaseCase{"expoInOut", {0.015625, 0.5, 0.984375}},
    EaseCase{"backIn", {-0.0641365625, -0.0876975, 0.1825903125}},
    EaseCase{"backOut", {0.8174096875, 1.0876975, 1.0641365625}},
    EaseCase{"backInOut", {-0.09968184375, 0.5, 1.09968184375}},
    EaseCase{"bounceIn", {0.02734375, 0.234375, 0.52734375}},
    EaseCase{"bounceOut", {0.47265625, 0.765625, 0.97265625}},
    EaseCase{"bounceInOut", {0.1171875, 0.5, 0.8828125}},
    EaseCase{"elasticIn", {0.00390625, 1.14810637420064e-17, -0.125}},
    EaseCase{"elasticOut", {1.125, 1, 0.99609375}},
    EaseCase{"elasticInOut", {0.011969444423734, 0.5, 0.988030555576266}},
    EaseCase{"smoothStepIn", {0.0859375, 0.3125, 0.6328125}},
    EaseCase{"smoothStepOut", {0.3671875, 0.6875, 0.9140625}},
    EaseCase{"smoothStepInOut", {0.15625, 0.5, 0.84375}},
    EaseCase{"smootherStepIn", {0.0321044921875, 0.20703125, 0.5504150390625}},
    EaseCase{"smootherStepOut", {0.4495849609375, 0.79296875, 0.9678955078125}},
    EaseCase{"smootherStepInOut", {0.103515625, 0.5, 0.896484375}}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return info.param.name; });

TEST(EaseNames, KnowsEveryCurveAndNothingElse) {
    // Equals the number of rows in the table above: a new curve needs a row there and a higher
    // count here.
    EXPECT_EQ(FlxEase::names().size(), 37u);
    for (const std::string& name : FlxEase::names()) EXPECT_NE(FlxEase::byName(name), nullptr) << name;
    // Other spellings and unknown names give null, with no fallback curve.
    EXPECT_EQ(FlxEase::byName("quadout"), nullptr);  // names are exact
    EXPECT_EQ(FlxEase::byName(""), nullptr);
    EXPECT_EQ(FlxEase::byName("wobble"), nullptr);
}

}  // namespace
