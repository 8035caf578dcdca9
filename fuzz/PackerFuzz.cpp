// The packer sheet reader ("name = x y w h" lines), and a sprite taking its frames.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

FUZZ_TARGET(packer) {
    FuzzSupport::Sandbox sandbox;
    std::string text(FuzzTargets::text(data, size));
    Ref<FlxAtlasFrames> frames = FlxAtlasFrames::fromSpriteSheetPacker(FuzzSupport::sheet(), text);
    if (!frames) return;
    auto sprite = makeRef<FlxSprite>();
    sprite->setFrames(frames);
}
