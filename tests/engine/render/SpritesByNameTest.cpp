// Sprite, object and camera fields as scripts reach them: whole points
// assigned into the live points, frames and pixels, animation pause and the
// read-only finished flag.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/math/FlxPoint.h"
#include "openfl/display/BitmapData.h"

namespace {

// Writes sprite and camera fields through Reflect by string name, then checks the result on the
// C++ objects, so both routes must agree. SetUp starts the scene before each test, and each test
// makes its own sprites. The point test relies on identity, the frames test on sizes and a colour
// that only the source sprite was given, and the animation test on the state of curAnim.
class SpritesByName : public RenderScene {
protected:
    void SetUp() override { start(false); }
};

TEST_F(SpritesByName, AssigningAWholePointCopiesItIntoTheLivePoint) {
    auto sprite = makeRef<FlxSprite>();
    auto camera = makeRef<FlxCamera>(0, 0, 64, 48);
    struct Case {
        Value owner;
        const char* field;
        // Taken before the first write, so comparing with it later shows whether the owner still
        // holds the very same point object.
        Ref<FlxPoint> own;
    };
    const Case cases[] = {
        {sprite, "scale", sprite->scale},           {sprite, "offset", sprite->offset},
        {sprite, "origin", sprite->origin},         {sprite, "velocity", sprite->velocity},
        {sprite, "acceleration", sprite->acceleration}, {sprite, "scrollFactor", sprite->scrollFactor},
        {camera, "scroll", camera->scroll},         {camera, "targetOffset", camera->targetOffset},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field);
        // The temporary point has no other holder here. Only its numbers may reach the owner: x
        // becomes 3 and y becomes -4.5 in the point the owner already had.
        Reflect::setProperty(k.owner, k.field, makeRef<FlxPoint>(3, -4.5));
        Value read = Reflect::getProperty(k.owner, k.field);
        EXPECT_EQ(read.asObject(), k.own) << "the owner keeps its own point";
        EXPECT_EQ(k.own->x, 3);
        EXPECT_EQ(k.own->y, -4.5);
        // Null, a number and an object of another class must each leave the point as it was. The x
        // of 3 from the write above would reveal a reset to zero.
        for (const Value& notAPoint : {Value(), Value(7), Value(sprite)}) {
            Reflect::setProperty(k.owner, k.field, notAPoint);
            EXPECT_EQ(Reflect::getProperty(k.owner, k.field).asObject(), k.own);
            EXPECT_EQ(k.own->x, 3);
        }
        Reflect::setField(k.owner, k.field, Value());  // the plain write cannot drop it either
        EXPECT_EQ(Reflect::getProperty(k.owner, k.field).asObject(), k.own);
        // The path goes through the owner to its live point. Since y was -4.5 until now, reading 2
        // proves that this write landed.
        Reflect::setPath(k.owner, std::string(k.field) + ".y", 2);
        EXPECT_EQ(k.own->y, 2);
    }
}

TEST_F(SpritesByName, FramesAndPixelsByName) {
    auto source = makeRef<FlxSprite>();
    source->makeGraphic(8, 6, 0xFF112233);
    auto sprite = makeRef<FlxSprite>();
    Value s = sprite;
    // A new sprite starts with no frames, so the equality below can only come from the assignment.
    EXPECT_TRUE(Reflect::getProperty(s, "frames").isNull());
    Reflect::setProperty(s, "frames", Reflect::getProperty(Value(source), "frames"));
    EXPECT_EQ(sprite->frames, source->frames);
    EXPECT_EQ(sprite->frameWidth, 8) << "assigning frames goes through setFrames";
    Value pixels = Reflect::getProperty(Value(source), "pixels");
    ASSERT_TRUE(pixels.asObject<BitmapData>());
    EXPECT_EQ(pixels.asObject<BitmapData>()->width(), 8);
    // Only the source was painted, so finding its colour here shows that the pixels came along
    // with the assigned frames.
    Value framePixels = Reflect::getProperty(s, "framePixels");
    ASSERT_TRUE(framePixels.asObject<BitmapData>());
    EXPECT_EQ(framePixels.asObject<BitmapData>()->getPixel32(0, 0), 0xFF112233u);

    auto bitmap = makeRef<BitmapData>(4, 2, true, 0xFFFFFFFF);
    Reflect::setProperty(s, "pixels", bitmap);
    // The width was 8 from the source's frames; 4 shows that writing pixels also replaced the
    // frame size.
    EXPECT_EQ(sprite->frameWidth, 4);
}

TEST_F(SpritesByName, AnimationPausedIsWritableAndFinishedReadOnly) {
    auto sprite = makeRef<FlxSprite>();
    sprite->makeGraphic(4, 4);
    sprite->animation->add("idle", {0}, 24, false);
    sprite->animation->play("idle");
    Value s = sprite;
    // The flag is written through the controller and checked on curAnim, so an animation has to be
    // playing first.
    Reflect::setPath(s, "animation.paused", true);
    EXPECT_TRUE(sprite->animation->curAnim->paused);
    EXPECT_TRUE(Reflect::getPath(s, "animation.paused").asBool());
    Reflect::setPath(s, "animation.paused", false);
    EXPECT_FALSE(sprite->animation->curAnim->paused);

    bool before = sprite->animation->curAnim->finished;
    // Writing the opposite of the current value makes the check meaningful whichever state the
    // animation is in.
    Reflect::setPath(s, "animation.curAnim.finished", !before);
    EXPECT_EQ(sprite->animation->curAnim->finished, before);
    EXPECT_EQ(Reflect::getPath(s, "animation.curAnim.finished").asBool(), before);
}

}  // namespace
