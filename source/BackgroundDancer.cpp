/*
 * Splits one sheet animation into "danceLeft" and "danceRight" and switches between them on each
 * dance call, with danceDir remembering the side.
 */
#include "BackgroundDancer.h"

#include "ClientPrefs.h"
#include "CoolUtil.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

REFLECT_CLASS(BackgroundDancer, "BackgroundDancer", FlxSprite) {
    c.field("danceDir", &BackgroundDancer::danceDir);
    c.method("dance", &BackgroundDancer::dance);
}

BackgroundDancer::BackgroundDancer(double x, double y) : FlxSprite(x, y) {
    if (Ref<FlxAtlasFrames> atlas = Paths::getSparrowAtlas("limo/limoDancer")) setFrames(atlas);
    animation->addByIndices("danceLeft", "bg dancer sketch PINK", CoolUtil::numberArray(15), "", 24, false);
    animation->addByIndices("danceRight", "bg dancer sketch PINK", CoolUtil::numberArray(30, 15), "", 24, false);
    animation->play("danceLeft");
    antialiasing = ClientPrefs::globalAntialiasing;
}

void BackgroundDancer::dance() {
    // The side flips before it is played. The constructor shows "danceLeft" with danceDir false,
    // so the first call plays "danceRight".
    danceDir = !danceDir;
    // Forced, so the pose starts from its first frame.
    animation->play(danceDir ? "danceRight" : "danceLeft", true);
}
