// Sprite shaders that declare the standard inputs themselves, without the
// header line, compile; a shader that cannot compile says why.
#include <gtest/gtest.h>

#include <regex>

#include "RenderFixture.h"
#include "TraceCapture.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/tile/FlxGraphicsShader.h"
#include "render/ShaderSource.h"

namespace {

// Checks fragment sources at two levels: the text that ShaderSource::buildFragment produces, and
// the pixel and trace messages that result when a sprite is drawn with the same source. The
// drawing tests need a GL context, while the last test handles text only and starts no game. A
// failed shader still draws the sprite plainly, so pixels alone do not prove that a shader
// compiled and the trace is checked as well.
class ShaderInputs : public RenderScene {
protected:
    void SetUp() override { start(true, 16, 16); }
};

TEST_F(ShaderInputs, ShadersDeclaringTheirOwnInputsCompileAndDraw) {
    struct Case {
        const char* name;
        const char* source;
    };
    const Case cases[] = {
        {"own varying and sampler",
         "varying vec2 openfl_TextureCoordv;\n"
         "uniform sampler2D bitmap;\n"
         "void main() { gl_FragColor = texture2D(bitmap, openfl_TextureCoordv); }\n"},
        {"every input with precisions, using the texture function",
         "#version 120\n"
         "varying float openfl_Alphav;\n"
         "varying vec4 openfl_ColorMultiplierv;\n"
         "varying vec4 openfl_ColorOffsetv;\n"
         "varying highp vec2 openfl_TextureCoordv;\n"
         "uniform bool openfl_HasColorTransform;\n"
         "uniform vec2 openfl_TextureSize;\n"
         "uniform sampler2D bitmap;\n"
         "uniform bool hasTransform;\n"
         "uniform bool hasColorTransform;\n"
         "vec4 tinted() { return flixel_texture2D(bitmap, openfl_TextureCoordv); }\n"
         "void main() { gl_FragColor = tinted(); }\n"},
        {"nothing declared", "void main() { gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv); }\n"},
        {"its own texture function",
         "uniform sampler2D bitmap;\n"
         "varying vec2 openfl_TextureCoordv;\n"
         "vec4 flixel_texture2D(sampler2D b, vec2 c) { return texture2D(b, c); }\n"
         "void main() { gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv); }\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each input is declared exactly once in what is compiled.
        const std::string built = ShaderSource::buildFragment(c.source);
        for (const char* name : {"bitmap", "openfl_TextureCoordv", "openfl_Alphav"}) {
            // Matches a whole declaration: qualifier, optional highp, type, name, semicolon. Mere
            // uses such as texture2D(bitmap, ...) do not count. A count of 0 means an input was
            // neither written by the source nor supplied; 2 means it was supplied although the
            // source already had it.
            const std::regex declaration(std::string("(uniform|varying)\\s+(highp\\s+)?\\w+\\s+") + name + "\\s*;");
            auto count = std::distance(std::sregex_iterator(built.begin(), built.end(), declaration),
                                       std::sregex_iterator());
            EXPECT_EQ(count, 1) << name << " in\n" << built;
        }
        // Created inside the loop, so a failure message is tied to the case that caused it.
        TraceCapture trace;
        auto sprite = makeRef<FlxSprite>(0, 0);
        sprite->makeGraphic(8, 8, 0xFF20A040);
        sprite->shader = makeRef<FlxGraphicsShader>(c.source);
        state->add(sprite);
        auto image = frame();
        ASSERT_TRUE(image);
        EXPECT_TRUE(colorNear(image->getPixel32(3, 3), 0xFF20A040));
        // The expected pixel is also the sprite's own colour, which the fallback would draw too.
        // Only the absence of this message shows that the shader itself was used.
        EXPECT_FALSE(trace.contains("shader failed")) << built;
        // Each case puts its sprite at the same place in the same colour. One left behind would
        // hide a later sprite that drew nothing.
        state->remove(sprite);
    }
}

TEST_F(ShaderInputs, AShaderThatCannotCompileNamesTheProgramAndTheReason) {
    // Starts capturing before the frame that compiles the shader, otherwise the message would be
    // missed.
    TraceCapture trace;
    auto sprite = makeRef<FlxSprite>(0, 0);
    sprite->makeGraphic(8, 8, 0xFF20A040);
    sprite->shader = makeRef<FlxGraphicsShader>("void main() { gl_FragColor = undefinedThing; }\n");
    state->add(sprite);
    auto image = frame();
    ASSERT_TRUE(image);
    EXPECT_TRUE(colorNear(image->getPixel32(3, 3), 0xFF20A040));  // drawn without the shader
    EXPECT_TRUE(trace.contains("fragment program"));
    EXPECT_TRUE(trace.contains("undefinedThing"));
}

// Needs no fixture, as building the source is plain text work. The long name has 1 << 21 =
// 2,097,152 characters, so a scan that recursed per character could exhaust the stack.
TEST(ShaderText, LongAndUnfinishedTextsAreBuiltWithoutTrouble) {
    // Mods write these: a huge name, a comment that never ends, no main at all.
    const std::string longName(1 << 21, 'a');
    const std::string texts[] = {"uniform float " + longName + ";\nvoid main() {}\n", "/* never closed",
                                 "uniform sampler2D bitmap", ""};
    for (const std::string& text : texts) {
        const std::string built = ShaderSource::buildFragment(text);
        // Even a source that is empty or ends inside a comment must come back with the helper
        // function and the version line.
        EXPECT_NE(built.find("flixel_texture2D"), std::string::npos);
        EXPECT_NE(built.find("#version 330"), std::string::npos);
    }
}

}  // namespace
