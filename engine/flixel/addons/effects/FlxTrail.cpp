/*
 * Draws fading copies of a target from a queue of its past poses. update records a pose at
 * intervals and apply writes record i, newest first, into member i, so later members lag further
 * behind.
 */
#include "flixel/addons/effects/FlxTrail.h"

#include <algorithm>

#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"

FlxTrail::FlxTrail(const Ref<FlxSprite>& target, const Ref<FlxGraphic>& graphic, int length, int delay, double alpha,
                   double diff)
    : target(target), delay(delay), trailAlpha(alpha), diff(diff), graphic_(graphic), length_(std::max(0, length)) {
    // Ghosts are made once and stay hidden until a record exists for their place.
    for (int i = 0; i < length_; ++i) {
        auto ghost = makeRef<FlxSprite>();
        ghost->exists = false;
        add(ghost);
    }
}

void FlxTrail::resetTrail() {
    records_.clear();
    counter_ = 0;
    apply();
}

void FlxTrail::update(double elapsed) {
    // With delay 3, poses are taken on updates 3, 6 and 9; a delay below 1 acts as 1.
    if (target && !target->destroyed() && ++counter_ >= std::max(1, delay)) {
        counter_ = 0;
        record();
    }
    apply();
    FlxTypedGroup<FlxSprite>::update(elapsed);
}

void FlxTrail::record() {
    const FlxSprite& t = *target;
    records_.push_front({t.x, t.y, t.angle, t.scale->x, t.scale->y, t.offset->x, t.offset->y, t.origin->x,
                         t.origin->y, t.frameIndex(), t.flipX, t.flipY, t.color()});
    while (static_cast<int>(records_.size()) > length_) records_.pop_back();
}

void FlxTrail::apply() {
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Ref<FlxSprite>& ghost = members[i];
        if (!ghost) continue;
        if (i >= records_.size() || !target) {
            ghost->exists = false;
            continue;
        }
        // Loading resets origin and frame, so it must come before the recorded values are written.
        if (graphic_) {
            if (ghost->graphic != graphic_) ghost->loadGraphic(graphic_);
        } else if (ghost->frames != target->frames) {
            ghost->setFrames(target->frames);
        }
        const Record& r = records_[i];
        ghost->exists = true;
        ghost->x = r.x;
        ghost->y = r.y;
        ghost->angle = r.angle;
        ghost->scale->set(r.scaleX, r.scaleY);
        ghost->offset->set(r.offsetX, r.offsetY);
        ghost->origin->set(r.originX, r.originY);
        if (!graphic_) ghost->showFrame(r.frameIndex);
        ghost->flipX = r.flipX;
        ghost->flipY = r.flipY;
        ghost->setColor(r.color);
        ghost->scrollFactor->set(target->scrollFactor->x, target->scrollFactor->y);
        ghost->antialiasing = target->antialiasing;
        ghost->shader = target->shader;
        // With trailAlpha 0.4 and diff 0.05, ghost 2 gets 0.3. setAlpha stops negative results at
        // 0, and such ghosts are not drawn.
        ghost->setAlpha(trailAlpha - static_cast<double>(i) * diff);
    }
}

void FlxTrail::destroy() {
    if (destroyed()) return;
    target = nullptr;
    graphic_ = nullptr;
    records_.clear();
    FlxTypedGroup<FlxSprite>::destroy();
}
