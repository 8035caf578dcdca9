// Sprite shaders with uniforms, compile failures, and blend modes.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "TraceCapture.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/tile/FlxGraphicsShader.h"

namespace {

// Draws 8×8 squares through custom shaders or blend modes and checks single pixels of the captured
// frame. A test changes a uniform, tint or blend mode between calls to frame(), because a change
// only becomes visible once another frame is drawn. This source replaces red by uRed times the
// texel's alpha and leaves the other channels alone, so the red channel reads the uniform back
// directly.
const char* RED_FROM_UNIFORM = R"(
#pragma header
uniform float uRed;
void main() {
    vec4 color = flixel_texture2D(bitmap, openfl_TextureCoordv);
    gl_FragColor = vec4(uRed * color.a, color.g, color.b, color.a);
}
)";

class ShaderPixels : public RenderScene {
protected:
    void SetUp() override { start(true, 32, 16); }
    // Adds the square to the state at once; the returned reference lets a test set its shader or
    // blend before the first frame().
    Ref<FlxSprite> square(unsigned int color, double x = 0) {
        auto sprite = makeRef<FlxSprite>(x, 0);
        sprite->makeGraphic(8, 8, color);
        state->add(sprite);
        return sprite;
    }
};

TEST_F(ShaderPixels, UniformChangesShowFromTheNextFrame) {
    auto shader = makeRef<FlxGraphicsShader>(RED_FROM_UNIFORM);
    auto a = square(0xFF000080, 0);
    auto b = square(0xFF000080, 10);
    a->shader = shader;
    b->shader = shader;  // one shader object shared by two sprites
    auto image = frame();
    ASSERT_TRUE(image);
    EXPECT_TRUE(colorNear(image->getPixel32(2, 2), 0xFF000080));  // never set: reads 0
    shader->setFloat("uRed", 1);
    image = frame();
    EXPECT_TRUE(colorNear(image->getPixel32(2, 2), 0xFFFF0080));
    EXPECT_TRUE(colorNear(image->getPixel32(12, 2), 0xFFFF0080));
    // A one-element array writes the same uniform as setFloat. Red becomes 0.5 × 255 = 127.5,
    // which is 0x80 within the tolerance.
    shader->setFloatArray("uRed", {0.5});
    EXPECT_EQ(shader->getFloatArray("uRed"), std::vector<double>{0.5});
    image = frame();
    EXPECT_TRUE(colorNear(image->getPixel32(2, 2), 0xFF800080));
}

// White times the green tint at alpha 0.5 gives about 0x80 of green over the black background.
TEST_F(ShaderPixels, StandardReadAppliesAlphaAndTint) {
    auto shader = makeRef<FlxGraphicsShader>("void main() { gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv); }");
    auto sprite = square(0xFFFFFFFF);
    sprite->shader = shader;
    sprite->setColor(0xFF00FF00);
    sprite->setAlpha(0.5);
    auto image = frame();
    EXPECT_TRUE(colorNear(image->getPixel32(2, 2), 0xFF008000));
}

TEST_F(ShaderPixels, BrokenShaderTracesOnceAndDrawsWithTheDefault) {
    TraceCapture trace;
    auto sprite = square(0xFF00FF00);
    sprite->shader = makeRef<FlxGraphicsShader>("void main() { this is not glsl }");
    auto image = frame();
    // The second frame draws the broken shader again, so a message repeated per frame would make
    // two lines.
    image = frame();
    EXPECT_TRUE(colorNear(image->getPixel32(2, 2), 0xFF00FF00));
    EXPECT_EQ(trace.lines().size(), 1u);
}

struct BlendCase {
    BlendMode mode;
    unsigned int expected;  // 0xFF808080 under 0xFF4080C0 at full alpha
};

// Channels are worked out one by one. ADD gives 0x40 + 0x80 = 0xC0 and caps the other two at 0xFF;
// SUBTRACT gives 0x80 - 0x40 = 0x40 and stops the others at 0. On this mid-grey OVERLAY expects
// the same pixel as NORMAL, so these rows cannot tell the two apart.
TEST_F(ShaderPixels, BlendModesCombineWithTheBackground) {
    FlxG::camera->bgColor = 0xFF808080;
    const BlendCase cases[] = {
        {BlendMode::NORMAL, 0xFF4080C0},   {BlendMode::ADD, 0xFFC0FFFF},     {BlendMode::MULTIPLY, 0xFF204060},
        {BlendMode::SUBTRACT, 0xFF400000}, {BlendMode::LIGHTEN, 0xFF8080C0}, {BlendMode::DARKEN, 0xFF408080},
        {BlendMode::SCREEN, 0xFFA0C0E0},   {BlendMode::OVERLAY, 0xFF4080C0},
    };
    auto sprite = square(0xFF4080C0);
    for (const BlendCase& c : cases) {
        sprite->blend = c.mode;
        auto image = frame();
        EXPECT_TRUE(colorNear(image->getPixel32(2, 2), c.expected, 3)) << BlendModes::name(c.mode);
    }
}

}  // namespace
