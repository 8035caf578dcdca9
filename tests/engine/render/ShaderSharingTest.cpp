// Shaders with the same sources share one linked program (a song's notes
// each have a shader of their own), and each still draws with its own
// values: what another shader set never shows through, an unset uniform
// reads 0.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/tile/FlxGraphicsShader.h"
#include "render/Renderer.h"

namespace {

const char* const kTinted =
    "uniform vec4 tint;\n"
    "void main() { gl_FragColor = tint + 0.0 * flixel_texture2D(bitmap, openfl_TextureCoordv); }\n";

class ShaderSharing : public RenderScene {
protected:
    void SetUp() override { start(true, 40, 8); }
    Ref<FlxSprite> tinted(double x, const std::vector<double>& tint) {
        auto sprite = makeRef<FlxSprite>(x, 0);
        sprite->makeGraphic(8, 8, 0xFFFFFFFF);
        auto shader = makeRef<FlxGraphicsShader>(kTinted);
        if (!tint.empty()) shader->setFloatArray("tint", tint);
        sprite->shader = shader;
        state->add(sprite);
        return sprite;
    }
};

TEST_F(ShaderSharing, ShadersOfOneSourceLinkOneProgramAndKeepTheirOwnValues) {
    FlxG::camera->bgColor = 0xFF0000FF;
    frame();
    ASSERT_NE(Renderer::get(), nullptr);
    const int linkedBefore = Renderer::get()->programsLinked();
    // Drawn in this order: red, one that sets nothing, green.
    tinted(0, {1, 0, 0, 1});
    tinted(10, {});
    tinted(20, {0, 1, 0, 1});
    auto image = frame();
    ASSERT_TRUE(image);
    EXPECT_EQ(Renderer::get()->programsLinked() - linkedBefore, 1);
    EXPECT_TRUE(colorNear(image->getPixel32(4, 4), 0xFFFF0000));
    EXPECT_TRUE(colorNear(image->getPixel32(14, 4), 0xFF0000FF)) << "the red showed through an unset tint";
    EXPECT_TRUE(colorNear(image->getPixel32(24, 4), 0xFF00FF00));

    // A later shader of the same source links nothing; one of another does.
    tinted(30, {1, 1, 0, 1});
    image = frame();
    EXPECT_EQ(Renderer::get()->programsLinked() - linkedBefore, 1);
    EXPECT_TRUE(colorNear(image->getPixel32(34, 4), 0xFFFFFF00));
    auto other = makeRef<FlxSprite>(30, 0);
    other->makeGraphic(8, 8, 0xFF808080);
    other->shader = makeRef<FlxGraphicsShader>("void main() { gl_FragColor = vec4(1.0); }\n");
    state->add(other);
    frame();
    EXPECT_EQ(Renderer::get()->programsLinked() - linkedBefore, 2);
}

TEST_F(ShaderSharing, ASourceThatFailsIsLinkedOnceAndItsSpritesDrawPlain) {
    FlxG::camera->bgColor = 0xFF0000FF;
    auto broken = [&](double x) {
        auto sprite = makeRef<FlxSprite>(x, 0);
        sprite->makeGraphic(8, 8, 0xFFFFFFFF);
        sprite->shader = makeRef<FlxGraphicsShader>("void main() { this does not compile }\n");
        state->add(sprite);
    };
    broken(0);
    frame();  // the broken source and the plain fallback are linked here
    ASSERT_NE(Renderer::get(), nullptr);
    const int linkedBefore = Renderer::get()->programsLinked();
    broken(10);
    broken(20);
    auto image = frame();
    ASSERT_TRUE(image);
    EXPECT_EQ(Renderer::get()->programsLinked(), linkedBefore) << "the failed source was linked again";
    for (int x : {4, 14, 24}) EXPECT_TRUE(colorNear(image->getPixel32(x, 4), 0xFFFFFFFF)) << "at " << x;
}

}  // namespace
