/*
 * Loads an animated or a still picture once, then copies the tracked sprite's placement in each
 * update for as long as sprTracker is set.
 */
#include "AttachedSprite.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

REFLECT_CLASS(AttachedSprite, "AttachedSprite", FlxSprite) {
    c.field("sprTracker", &AttachedSprite::sprTracker);
    c.field("xAdd", &AttachedSprite::xAdd);
    c.field("yAdd", &AttachedSprite::yAdd);
    c.field("angleAdd", &AttachedSprite::angleAdd);
    c.field("alphaMult", &AttachedSprite::alphaMult);
    c.field("copyAngle", &AttachedSprite::copyAngle);
    c.field("copyAlpha", &AttachedSprite::copyAlpha);
    c.field("copyVisible", &AttachedSprite::copyVisible);
}

// A non-empty anim selects the atlas, read from library and played at 24 frames per second.
// Otherwise file is loaded as a still image and library is not used. With both empty, no graphic
// is loaded.
AttachedSprite::AttachedSprite(const std::string& file, const std::string& anim, const std::string& library,
                               bool loop)
    : FlxSprite(0, 0) {
    if (!anim.empty()) {
        if (Ref<FlxAtlasFrames> atlas = Paths::getSparrowAtlas(file, library)) setFrames(atlas);
        animation->addByPrefix("idle", anim, 24, loop);
        animation->play("idle");
    } else if (!file.empty()) {
        if (Ref<FlxGraphic> graphic = Paths::image(file)) loadGraphic(graphic);
    }
    antialiasing = ClientPrefs::globalAntialiasing;
    scrollFactor->set(0, 0);
}

void AttachedSprite::update(double elapsed) {
    // The base update runs first, so the tracked position has the last word over any movement it
    // makes.
    FlxSprite::update(elapsed);
    if (!sprTracker) return;
    setPosition(sprTracker->x + xAdd, sprTracker->y + yAdd);
    scrollFactor->set(sprTracker->scrollFactor->x, sprTracker->scrollFactor->y);
    if (copyAngle) angle = sprTracker->angle + angleAdd;
    // The alpha is scaled, not just copied: a tracker at 0.5 with alphaMult 0.6 gives 0.3.
    if (copyAlpha) setAlpha(sprTracker->alpha() * alphaMult);
    if (copyVisible) visible = sprTracker->visible;
}
