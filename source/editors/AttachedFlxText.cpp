/*
 * Registers the label's fields for reflection, then on each update copies the tracked sprite's
 * position, angle and alpha, leaving the label as it was once that sprite is gone.
 */
#include "editors/AttachedFlxText.h"

#include "core/ClassBuilder.h"

REFLECT_CLASS(AttachedFlxText, "editors.AttachedFlxText", FlxText) {
    c.field("sprTracker", &AttachedFlxText::sprTracker);
    c.field("xAdd", &AttachedFlxText::xAdd);
    c.field("yAdd", &AttachedFlxText::yAdd);
}

void AttachedFlxText::update(double elapsed) {
    FlxText::update(elapsed);
    Ref<FlxSprite> tracked = sprTracker.lock();
    if (!tracked) return;
    setPosition(tracked->x + xAdd, tracked->y + yAdd);
    setAngle(tracked->angle);
    setAlpha(tracked->alpha());
}
