// Texture-atlas exports whose totals a player cannot bake: the frames of all
// timelines together, and the pixels of all baked frames together, are
// refused with the export's error before anything large is allocated.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "AtlasFixture.h"
#include "animateatlas/AtlasFrameMaker.h"
#include "animateatlas/SpriteMovieClip.h"
#include "animateatlas/SpriteSymbol.h"
#include "flixel/graphics/FlxGraphic.h"

using namespace atlasfixture;

namespace {

std::string thrownBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

TEST(AtlasLimits, ManyLongKeyframesTogetherAreRefused) {
    // Each keyframe alone is within the timeline limit; five of them are not.
    std::string layers;
    for (int i = 0; i < 5; ++i)
        layers += (i ? "," : "") + layer("l" + std::to_string(i),
                                         keyframe(0, SpriteSymbol::MAX_TIMELINE_FRAMES, spriteElement("red")));
    auto lib = library(animation(symbol("main", layers), ""));
    EXPECT_EQ(thrownBy([&] { lib->createAnimation(); }),
              "Export too long (over 262144 frames in all its timelines) in symbol: main");

    // Four fit: the limit is on the sum, not on each keyframe.
    std::string four;
    for (int i = 0; i < 4; ++i)
        four += (i ? "," : "") + layer("l" + std::to_string(i),
                                       keyframe(0, SpriteSymbol::MAX_TIMELINE_FRAMES, spriteElement("red")));
    EXPECT_EQ(thrownBy([&] { library(animation(symbol("main", four), ""))->createAnimation(); }), "");
}

TEST(AtlasLimits, AKeyframeWithoutDurationCannotStretchTheTimeline) {
    // The frame count runs from the first keyframe's index: a huge one with
    // no duration would make every later label billions of frames long.
    const std::string frames = R"({"index":7.7e30,"name":"far","elements":[]},)" +
                               keyframe(2, 1, spriteElement("red"), "near");
    auto lib = library(animation(symbol("main", layer("a", frames)), ""));
    EXPECT_EQ(thrownBy([&] { lib->createAnimation(); }), "Timeline too long (over 65536 frames) in symbol: main");
}

TEST(AtlasLimits, ASheetPieceIsNeverLargerThanTheLargestBakedFrame) {
    // The spritemap says the piece is 4 × 4.7e117 (2147483647 as an integer).
    const std::string pieces = R"({"ATLAS":{"SPRITES":[{"SPRITE":{"name":"red","x":0,"y":0,"w":4,"h":4.7e117,)"
                               R"("rotated":false}}]}})";
    auto clip = library(animation(symbol("main", layer("a", keyframe(0, 1, spriteElement("red"), "idle"))), ""),
                        pieces)
                    ->createAnimation();
    clip->setCurrentFrame(0);
    const Rectangle bounds = clip->getBounds(clip);
    EXPECT_EQ(bounds.width, 4);
    EXPECT_EQ(bounds.height, AtlasFrameMaker::MAX_FRAME_SIZE);
}

TEST(AtlasLimits, FramesWhosePixelsTogetherAreTooManyAreRefusedBeforeBaking) {
    // Forty frames of 8100 × 8100: each within the frame limit, 10 GB together.
    std::string frames;
    for (int i = 0; i < 40; ++i)
        frames += (i ? "," : "") + keyframe(i, 1, spriteElement("red", 8096, 8096), i == 0 ? "big" : "");
    auto clip = library(animation(symbol("main", layer("a", frames)), ""))->createAnimation();
    EXPECT_EQ(thrownBy([&] { AtlasFrameMaker::getFramesArray(clip, "big"); }),
              "Export too large to bake (over 268435456 pixels in all its frames) in label: big");

    // The budget spans the labels of one export.
    std::string two = keyframe(0, 3, spriteElement("red", 8000, 8000), "first") + "," +
                      keyframe(3, 2, spriteElement("red", 8000, 8000), "second");
    auto sheetGraphic = makeRef<FlxGraphic>("sheet", sheet());
    EXPECT_EQ(thrownBy([&] {
                  AtlasFrameMaker::constructFrom(parse(animation(symbol("main", layer("a", two)), "")),
                                                 parse(spritemap()), sheetGraphic);
              }),
              "Export too large to bake (over 268435456 pixels in all its frames) in label: second");
}

}  // namespace
