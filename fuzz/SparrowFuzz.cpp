// The Sparrow sheet reader, and a sprite taking its frames and playing them.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

FUZZ_TARGET(sparrow) {
    FuzzSupport::Sandbox sandbox;
    std::string text(FuzzTargets::text(data, size));
    Ref<FlxAtlasFrames> frames = FlxAtlasFrames::fromSparrow(FuzzSupport::sheet(), text);
    if (!frames) return;
    auto sprite = makeRef<FlxSprite>();
    sprite->setFrames(frames);
    if (frames->numFrames() == 0) return;
    sprite->animation->addByPrefix("all", "", 24, true);
    sprite->animation->play("all");
    sprite->update(1.0 / 60);
}
