// Scripts reach sprites, texts and cameras by field name.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/text/FlxText.h"

namespace {

// Drives sprites and texts purely through Reflect, using string names and boxed Values, as a
// script would. Writes go in by name and are then read back through the typed object or through
// Reflect again, so both directions are covered. The game runs without GL, since only field values
// are checked.
class ByName : public RenderScene {
protected:
    void SetUp() override { start(false); }
};

TEST_F(ByName, SpriteFieldsGoThroughTheirSetters) {
    auto sprite = makeRef<FlxSprite>();
    Value target{Ref<Object>(sprite)};
    Reflect::setProperty(target, "alpha", Value(1.25));
    EXPECT_EQ(sprite->alpha(), 1);
    Reflect::setPath(target, "scale.x", Value(2.0));
    EXPECT_EQ(sprite->scale->x, 2);
    // The colour's alpha byte 0x11 is replaced by 0xFF, which shows the write went through the
    // setter and not straight into a field.
    Reflect::setProperty(target, "color", Value(static_cast<std::int32_t>(0x11FF0000)));
    EXPECT_EQ(sprite->color(), 0xFFFF0000u);
    Reflect::callMethod(target, "makeGraphic", std::vector<Value>{Value(10), Value(4)});
    EXPECT_EQ(Reflect::getProperty(target, "width").toFloat(), 10);
    EXPECT_TRUE(Reflect::isOfEngineClass(target, EngineClass::Object));
}

TEST_F(ByName, TextAndAnimationFields) {
    auto text = makeRef<FlxText>(0, 0, 0, "a", 12);
    Value target{Ref<Object>(text)};
    // Taken before the write: the text was built with width 0, so its box follows the content and
    // must grow.
    double before = text->width;
    Reflect::setProperty(target, "text", Value(std::string("a longer text")));
    EXPECT_GT(Reflect::getProperty(target, "width").toFloat(), before);
    EXPECT_EQ(Reflect::getPath(target, "animation.name").toString(), "");
}

}  // namespace
