// The wave effect: uniforms follow the setters, and a GL-rendered frame shows
// the displacement.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../engine/render/RenderFixture.h"
#include "WiggleEffect.h"
#include "core/EnumInfo.h"
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/FlxGraphic.h"

namespace {

TEST(WiggleEffect, ClockAndUniformsFollowTheSetters) {
    WiggleEffect effect;
    EXPECT_EQ(effect.shader->getFloatArray("uTime"), std::vector<double>{0});
    EXPECT_FALSE(effect.shader->hasParam("uWaveAmplitude"));
    effect.update(0.5);
    effect.update(0.5);
    EXPECT_EQ(effect.shader->getFloatArray("uTime"), std::vector<double>{1.0});
    effect.setValue(3);
    EXPECT_EQ(effect.shader->getFloat("uTime"), 3);

    const std::pair<WiggleEffectType, int> types[] = {{WiggleEffectType::DREAMY, 0},
                                                      {WiggleEffectType::WAVY, 1},
                                                      {WiggleEffectType::HEAT_WAVE_HORIZONTAL, 2},
                                                      {WiggleEffectType::HEAT_WAVE_VERTICAL, 3},
                                                      {WiggleEffectType::FLAG, 4}};
    for (auto [type, number] : types) {
        EXPECT_EQ(effect.set_effectType(type), type);
        EXPECT_EQ(effect.effectType, type);
        EXPECT_EQ(effect.shader->getInt("effectType"), number);
    }

    effect.waveAmplitude = 0.7;  // a plain field write leaves the shader alone
    EXPECT_FALSE(effect.shader->hasParam("uWaveAmplitude"));
    EXPECT_EQ(effect.set_waveAmplitude(0.2), 0.2);
    EXPECT_EQ(effect.shader->getFloatArray("uWaveAmplitude"), std::vector<double>{0.2});
    effect.set_waveSpeed(2);
    effect.set_waveFrequency(5);
    EXPECT_EQ(effect.waveSpeed, 2);
    EXPECT_EQ(effect.shader->getFloat("uSpeed"), 2);
    EXPECT_EQ(effect.shader->getFloat("uFrequency"), 5);
}

TEST(WiggleEffect, ByNameThePropertyPathRunsTheSetter) {
    auto effect = makeRef<WiggleEffect>();
    const Value target(effect);
    Reflect::setProperty(target, "waveAmplitude", 0.3);
    EXPECT_EQ(effect->shader->getFloat("uWaveAmplitude"), 0.3);
    Reflect::setField(target, "waveAmplitude", 0.9);
    EXPECT_EQ(effect->waveAmplitude, 0.9);
    EXPECT_EQ(effect->shader->getFloat("uWaveAmplitude"), 0.3);

    const EnumInfo* types = EnumInfo::resolve("WiggleEffectType");
    ASSERT_TRUE(types);
    Reflect::setProperty(target, "effectType", types->valueNamed("FLAG"));
    EXPECT_EQ(effect->shader->getInt("effectType"), 4);
    const Value args[] = {Value(0.25)};
    Reflect::callMethod(target, "update", args);
    EXPECT_EQ(effect->shader->getFloat("uTime"), 0.25);
    EXPECT_TRUE(Reflect::getProperty(target, "shader").isObject());
}

class WigglePixels : public RenderScene {
protected:
    Ref<FlxSprite> sprite;
    WiggleEffect effect;

    // A 32 × 32 sprite, red on the left half and blue on the right.
    void SetUp() override {
        start(true, 32, 32);
        sprite = makeRef<FlxSprite>(0, 0);
        sprite->makeGraphic(32, 32, 0xFFFF0000);
        sprite->graphic->bitmap->fillRect(Rectangle(16, 0, 16, 32), 0xFF0000FF);
        sprite->shader = effect.shader;
        state->add(sprite);
    }
};

TEST_F(WigglePixels, DreamyWaveSlidesRowsSideways) {
    effect.set_effectType(WiggleEffectType::DREAMY);
    effect.set_waveFrequency(2 * M_PI);  // one wave down the picture
    effect.set_waveSpeed(1);
    effect.set_waveAmplitude(0.25);
    auto image = frame();
    ASSERT_TRUE(image);
    // Near a quarter of the height the rows read a quarter further right...
    EXPECT_TRUE(colorNear(image->getPixel32(8, 8), 0xFF0000FF));
    EXPECT_TRUE(colorNear(image->getPixel32(2, 8), 0xFFFF0000));
    // ...near three quarters a quarter further left.
    EXPECT_TRUE(colorNear(image->getPixel32(20, 24), 0xFFFF0000));
    EXPECT_TRUE(colorNear(image->getPixel32(30, 24), 0xFF0000FF));
    // At the middle row the sine is 0: undistorted.
    EXPECT_TRUE(colorNear(image->getPixel32(14, 16), 0xFFFF0000));

    // Half a period of clock later the wave is reversed.
    effect.setValue(M_PI);
    image = frame();
    EXPECT_TRUE(colorNear(image->getPixel32(20, 8), 0xFFFF0000));
    EXPECT_TRUE(colorNear(image->getPixel32(8, 24), 0xFF0000FF));
}

TEST_F(WigglePixels, ZeroAmplitudeLeavesThePictureAlone) {
    for (auto type : {WiggleEffectType::DREAMY, WiggleEffectType::WAVY, WiggleEffectType::FLAG}) {
        effect.set_effectType(type);
        effect.set_waveFrequency(9);
        effect.set_waveSpeed(4);
        effect.set_waveAmplitude(0);
        effect.setValue(1.3);
        auto image = frame();
        ASSERT_TRUE(image);
        EXPECT_TRUE(colorNear(image->getPixel32(8, 8), 0xFFFF0000));
        EXPECT_TRUE(colorNear(image->getPixel32(24, 24), 0xFF0000FF));
    }
}

// Each style samples the picture at the displaced coordinate of its formula:
// a four-colour picture (red top left, blue top right, green bottom left,
// white bottom right) shows, at every pixel whose displaced coordinate lies
// clearly inside one quarter, that quarter's colour.
struct WaveCase {
    const char* name;
    WiggleEffectType type;
    // The wave carries pixels across the middle lines (the heat waves, which
    // follow the coordinate they move, stay within their quarter here).
    bool crosses;
};

class WigglePictures : public WigglePixels, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(WigglePictures, EveryPixelShowsItsDisplacedCoordinate) {
    sprite->graphic->bitmap->fillRect(Rectangle(0, 0, 16, 16), 0xFFFF0000);
    sprite->graphic->bitmap->fillRect(Rectangle(16, 0, 16, 16), 0xFF0000FF);
    sprite->graphic->bitmap->fillRect(Rectangle(0, 16, 16, 16), 0xFF00FF00);
    sprite->graphic->bitmap->fillRect(Rectangle(16, 16, 16, 16), 0xFFFFFFFF);
    const double f = 2 * M_PI, t = 0.3, a = 0.15;
    effect.set_effectType(GetParam().type);
    effect.set_waveFrequency(f);
    effect.set_waveSpeed(1);
    effect.set_waveAmplitude(a);
    effect.setValue(t);
    auto image = frame();
    ASSERT_TRUE(image);
    int checked = 0, moved = 0;
    for (int py = 0; py < 32; ++py) {
        for (int px = 0; px < 32; ++px) {
            const double x = (px + 0.5) / 32, y = (py + 0.5) / 32;
            double sx = x, sy = y;
            switch (GetParam().type) {
                case WiggleEffectType::DREAMY: sx = x + std::sin(y * f + t) * a; break;
                case WiggleEffectType::WAVY: sy = y + std::sin(x * f + t) * a; break;
                case WiggleEffectType::HEAT_WAVE_HORIZONTAL: sx = x + std::sin(x * f + t) * a; break;
                case WiggleEffectType::HEAT_WAVE_VERTICAL: sy = y + std::sin(y * f + t) * a; break;
                case WiggleEffectType::FLAG:
                    sx = x + std::sin(x * f + 5 * y + t) * a;
                    sy = y + std::sin(y * f + 10 * x + t) * a;
                    break;
            }
            // Only coordinates clearly inside one quarter of the picture.
            auto clear = [](double c) { return c > 0.05 && c < 0.95 && std::abs(c - 0.5) > 0.05; };
            if (!clear(sx) || !clear(sy)) continue;
            const bool right = sx > 0.5, bottom = sy > 0.5;
            const unsigned expected = bottom ? (right ? 0xFFFFFFFF : 0xFF00FF00) : (right ? 0xFF0000FF : 0xFFFF0000);
            if ((x > 0.5) != right || (y > 0.5) != bottom) ++moved;
            ++checked;
            EXPECT_TRUE(colorNear(image->getPixel32(px, py), expected)) << px << ", " << py;
        }
    }
    EXPECT_GT(checked, 300);
    if (GetParam().crosses) EXPECT_GT(moved, 20) << "the wave moves a good part of the picture across a quarter";
}

INSTANTIATE_TEST_SUITE_P(Styles, WigglePictures,
                         ::testing::Values(WaveCase{"Dreamy", WiggleEffectType::DREAMY, true},
                                           WaveCase{"Wavy", WiggleEffectType::WAVY, true},
                                           WaveCase{"HeatWaveHorizontal", WiggleEffectType::HEAT_WAVE_HORIZONTAL, false},
                                           WaveCase{"HeatWaveVertical", WiggleEffectType::HEAT_WAVE_VERTICAL, false},
                                           WaveCase{"Flag", WiggleEffectType::FLAG, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
