/*
 * Plays a crowd whose left and right dances alternate, and lets swapDanceType exchange both for
 * the other mood's frames.
 */
#include "BackgroundGirls.h"

#include "CoolUtil.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

REFLECT_CLASS(BackgroundGirls, "BackgroundGirls", FlxSprite) {
    c.field("isPissed", &BackgroundGirls::isPissed);
    c.field("danceDir", &BackgroundGirls::danceDir);
    c.method("swapDanceType", &BackgroundGirls::swapDanceType);
    c.method("dance", &BackgroundGirls::dance);
}

BackgroundGirls::BackgroundGirls(double x, double y) : FlxSprite(x, y) {
    if (Ref<FlxAtlasFrames> atlas = Paths::getSparrowAtlas("weeb/bgFreaks")) setFrames(atlas);
    // isPissed starts as true and is flipped by this call, so a new crowd begins with the normal
    // set.
    swapDanceType();
    animation->play("danceLeft");
}

void BackgroundGirls::swapDanceType() {
    isPissed = !isPissed;
    const std::string prefix = isPissed ? "BG fangirls dissuaded" : "BG girls group";
    // Both sets use the same two names, so dance needs no knowledge of the mood.
    animation->addByIndices("danceLeft", prefix, CoolUtil::numberArray(14), "", 24, false);
    animation->addByIndices("danceRight", prefix, CoolUtil::numberArray(30, 15), "", 24, false);
    // Starts the newly chosen set at once instead of waiting for the next dance call.
    dance();
}

void BackgroundGirls::dance() {
    danceDir = !danceDir;
    animation->play(danceDir ? "danceRight" : "danceLeft", true);
}
