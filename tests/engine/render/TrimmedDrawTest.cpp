// Large pictures are drawn with the pixels around their blank cells cut
// away: fewer fragments, the very same frame.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "RenderFixture.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "render/Renderer.h"

namespace {

constexpr int SIDE = 256;

// Blank but for a grained block near the top right (soft edged) and one
// texel on a cell edge near the bottom left.
Ref<BitmapData> scenery() {
    auto bitmap = makeRef<BitmapData>(SIDE, SIDE, true, 0);
    for (int y = 20; y < 60; ++y)
        for (int x = 200; x < 240; ++x) {
            const std::uint32_t alpha = (x == 200 || y == 59) ? 0x60 : 0xFF;
            bitmap->setPixel32(x, y, alpha << 24 | ((x * 7) & 0xFF) << 16 | ((y * 13) & 0xFF) << 8 | ((x ^ y) & 0xFF));
        }
    bitmap->setPixel32(64, 200, 0xFFFFFF00);
    return bitmap;
}

class TrimmedDraw : public RenderScene {
protected:
    Ref<FlxSprite> sprite;
    void SetUp() override {
        start(true, 320, 240);
        FlxG::camera->bgColor = 0xFF204060;
        sprite = makeRef<FlxSprite>();
        state->add(sprite);
    }
    // The frame with trimming as asked, and the fragments it drew.
    Ref<BitmapData> draw(bool trims, GLuint64& fragments) {
        Renderer::get()->setTrimsBlankCells(trims);
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_SAMPLES_PASSED, query);
        Ref<BitmapData> image = FlxG::game->captureFrame();
        glEndQuery(GL_SAMPLES_PASSED);
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &fragments);
        glDeleteQueries(1, &query);
        Renderer::get()->setTrimsBlankCells(true);
        return image;
    }
    void expectSameFrameWithFewerFragments() {
        driver->step();
        GLuint64 whole = 0, trimmed = 0;
        Ref<BitmapData> before = draw(false, whole), after = draw(true, trimmed);
        ASSERT_TRUE(before && after);
        int differing = 0;
        for (int y = 0; y < before->height(); ++y)
            for (int x = 0; x < before->width(); ++x)
                if (before->getPixel32(x, y) != after->getPixel32(x, y)) ++differing;
        EXPECT_EQ(differing, 0);
        EXPECT_LT(trimmed, whole);
    }
};

TEST_F(TrimmedDraw, PlacedScaledFlippedOrSmoothedThePictureLooksTheSame) {
    struct Case {
        double x, y, scaleX, scaleY;
        bool flipX, flipY, smooth;
    };
    const Case cases[] = {
        {10, 5, 1, 1, false, false, false},
        {10.37, 4.61, 1.3, 1.3, false, false, true},
        {-100.25, -20.5, 0.8, 1.7, true, false, false},
        {30.5, -60.75, 2.25, 1.5, false, true, true},
        {-170, 100, 1, 1, false, false, false},  // the lone texel off the target
        {100, -100, 2, 2, false, false, true},  // only the lone texel, smoothed past its cell's edge
    };
    sprite->loadGraphic(scenery());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        sprite->setPosition(c.x, c.y);
        sprite->scale->set(c.scaleX, c.scaleY);
        sprite->flipX = c.flipX;
        sprite->flipY = c.flipY;
        sprite->antialiasing = c.smooth;
        expectSameFrameWithFewerFragments();
    }
}

TEST_F(TrimmedDraw, AFrameOfASheetAndPixelsWrittenLaterLookTheSame) {
    Ref<BitmapData> sheet = scenery();
    sprite->loadGraphic(sheet, true, 128, 128);
    sprite->showFrame(1);  // the top right quarter
    sprite->setPosition(20.25, 10.5);
    sprite->scale->set(1.4, 1.4);
    expectSameFrameWithFewerFragments();
    // A texel written into a blank cell of the shown frame draws at once.
    sheet->setPixel32(230, 100, 0xFFFF0000);
    expectSameFrameWithFewerFragments();
    sprite->showFrame(2);  // the bottom left quarter, with the lone texel
    expectSameFrameWithFewerFragments();
}

TEST_F(TrimmedDraw, APictureWhoseVisibleCellsAreAllOffTheTargetDrawsNothing) {
    sprite->loadGraphic(scenery());
    sprite->setPosition(-100, -70);  // only blank cells of it are on the target
    driver->step();
    GLuint64 whole = 0, trimmed = 0;
    draw(false, whole);
    draw(true, trimmed);
    EXPECT_GT(whole, 0u);
    EXPECT_EQ(trimmed, 0u);
}

}  // namespace
