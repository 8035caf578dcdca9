// The colour-swap shader drawn under a real GL context, each pixel checked
// against a CPU reference of the same shift; and the three shifts written
// into the shader's uniform, by name too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "../engine/render/RenderFixture.h"
#include "ColorSwap.h"
#include "ColorSwapReference.h"
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"

namespace {

using colorswap_reference::shifted;

std::uint32_t toArgb(const std::array<double, 4>& c) {
    auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return byte(c[3]) << 24 | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

struct SwapCase {
    std::uint32_t color;  // ARGB of the sprite (opaque, or fully transparent)
    double hue, saturation, brightness;
    std::uint32_t expected;  // 0: take the CPU reference
};

constexpr std::uint32_t kBackground = 0xFF202020;

class ColorSwapPixels : public RenderScene {
protected:
    void SetUp() override { start(true, 64, 16); }
};

TEST_F(ColorSwapPixels, RenderedShiftsMatchTheReference) {
    const std::vector<SwapCase> cases = {
        {0xFFFF0000, 0.5, 0, 0, 0xFF00FFFF},     // red turns cyan
        {0xFFFF0000, 1.0, 0, 0, 0xFFFF0000},     // a full turn is red again
        {0xFF4080C0, -0.25, 0, 0, 0},            // equals hue 0.75 (next case)
        {0xFF4080C0, 0.75, 0, 0, 0},
        {0xFF4080C0, 0, -1, 0, 0xFFC0C0C0},      // grey at the pixel's value
        {0xFF4080C0, 0, 0, -1, 0xFF000000},      // black, alpha kept
        {0xFF806040, 0, 1, 0, 0xFF804000},       // half saturated to fully saturated
        {0xFF404040, 0, 0, 1, 0xFF808080},       // value doubled
        {0xFFC08040, 0, 0, 1, 0xFFFFFF80},       // channels over 1 cut off
        {0x00000000, 0.5, 1, 1, kBackground},    // transparent stays transparent
        {0xFF4080C0, 0, 0, 0, 0xFF4080C0},       // no shift: the sprite as it is
        {0xFF30A050, -20 / 360.0, 0.3, 0.1, 0},  // a setting of [-20, 30, 10]
    };
    FlxG::camera->bgColor = kBackground;
    std::vector<Ref<ColorSwap>> swaps;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto sprite = makeRef<FlxSprite>(static_cast<double>(i % 8) * 8, static_cast<double>(i / 8) * 8);
        sprite->makeGraphic(8, 8, cases[i].color, true);
        auto swap = makeRef<ColorSwap>();
        swap->set_hue(cases[i].hue);
        swap->set_saturation(cases[i].saturation);
        swap->set_brightness(cases[i].brightness);
        sprite->shader = swap->shader;
        swaps.push_back(swap);
        state->add(sprite);
    }
    auto image = frame();
    ASSERT_TRUE(image);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const SwapCase& c = cases[i];
        SCOPED_TRACE(i);
        std::array<double, 4> texel = {((c.color >> 16) & 0xFF) / 255.0, ((c.color >> 8) & 0xFF) / 255.0,
                                       (c.color & 0xFF) / 255.0, (c.color >> 24) / 255.0};
        std::uint32_t reference = c.color >> 24 ? toArgb(shifted(texel, c.hue, c.saturation, c.brightness))
                                                : kBackground;
        std::uint32_t pixel = image->getPixel32(static_cast<int>(i % 8) * 8 + 4, static_cast<int>(i / 8) * 8 + 4);
        EXPECT_TRUE(colorNear(pixel, reference));
        if (c.expected) EXPECT_TRUE(colorNear(pixel, c.expected));
    }
    EXPECT_TRUE(colorNear(image->getPixel32(2 * 8 + 4, 4), image->getPixel32(3 * 8 + 4, 4), 1));
}

TEST_F(ColorSwapPixels, OutlineLooksExactlyThreeTexelsAway) {
    FlxG::camera->bgColor = kBackground;
    // 16 x 8, transparent but for an opaque column at x 8 to 11.
    auto bitmap = makeRef<BitmapData>(16, 8, true, 0x00000000);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 12; ++x) bitmap->setPixel32(x, y, 0xFF3060C0);
    auto sprite = makeRef<FlxSprite>(0, 0);
    sprite->loadGraphic(bitmap);
    auto swap = makeRef<ColorSwap>();
    swap->shader->setBoolArray("awesomeOutline", {true});
    sprite->shader = swap->shader;
    state->add(sprite);
    auto image = frame();
    ASSERT_TRUE(image);
    EXPECT_TRUE(colorNear(image->getPixel32(6, 4), 0xFFFFFFFF));   // 2 left of the column: 9 is opaque
    EXPECT_TRUE(colorNear(image->getPixel32(4, 4), kBackground));  // 4 left: 1 and 7 are clear
    EXPECT_TRUE(colorNear(image->getPixel32(9, 4), 0xFF3060C0));   // opaque pixels never change
    EXPECT_TRUE(colorNear(image->getPixel32(14, 4), 0xFFFFFFFF));  // 11 is opaque
}

TEST(ColorSwap, ShiftsGoIntoTheUniformAlsoByName) {
    auto swap = makeRef<ColorSwap>();
    EXPECT_EQ(swap->shader->getFloatArray("uTime"), (std::vector<double>{0, 0, 0}));
    EXPECT_FALSE(swap->shader->getBool("awesomeOutline"));
    swap->set_hue(0.5);
    Reflect::setProperty(Value(swap), "saturation", Value(-1.0));
    Reflect::setProperty(Value(swap), "brightness", Value(0.25));
    EXPECT_EQ(swap->shader->getFloatArray("uTime"), (std::vector<double>{0.5, -1, 0.25}));
    EXPECT_EQ(Reflect::getProperty(Value(swap), "saturation"), Value(-1.0));
    // A shorter list is grown to three entries.
    swap->shader->setFloatArray("uTime", {0.1});
    swap->set_brightness(1);
    EXPECT_EQ(swap->shader->getFloatArray("uTime"), (std::vector<double>{0.1, 0, 1}));
}

}  // namespace
