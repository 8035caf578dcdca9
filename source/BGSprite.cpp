/*
 * Loads scenery either as a still image, which is then left out of updates, or as a set of Sparrow
 * animations, the first of which dance replays.
 */
#include "BGSprite.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

REFLECT_CLASS(BGSprite, "BGSprite", FlxSprite) {
    // Scripts see null when there is no idle animation, and writing anything but a string clears
    // it.
    c.property("idleAnim", [](BGSprite& s) { return s.idleAnim.empty() ? Value() : Value(s.idleAnim); },
               [](BGSprite& s, const Value& v) { s.idleAnim = v.isString() ? v.asString() : std::string(); });
    c.method("dance", &BGSprite::dance, {false});
}

BGSprite::BGSprite(const std::string& image, double x, double y, double scrollX, double scrollY,
                   const std::optional<std::vector<std::string>>& animArray, bool loop)
    : FlxSprite(x, y) {
    // The presence of the list decides, not its length: an empty list still takes the animated
    // branch, without an idle animation.
    if (animArray) {
        if (Ref<FlxAtlasFrames> atlas = Paths::getSparrowAtlas(image)) setFrames(atlas);
        for (const std::string& anim : *animArray) {
            animation->addByPrefix(anim, anim, 24, loop);
            if (idleAnim.empty()) {
                idleAnim = anim;
                animation->play(anim);
            }
        }
    } else {
        if (!image.empty()) {
            if (Ref<FlxGraphic> graphic = Paths::image(image)) loadGraphic(graphic);
        }
        // A still image has no frames to advance, so its update is switched off.
        active = false;
    }
    scrollFactor->set(scrollX, scrollY);
    antialiasing = ClientPrefs::globalAntialiasing;
}

// Without force, an idle animation that is still running carries on instead of restarting.
void BGSprite::dance(bool force) {
    if (!idleAnim.empty()) animation->play(idleAnim, force);
}
