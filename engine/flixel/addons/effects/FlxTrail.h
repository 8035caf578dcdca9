#pragma once
// Fading copies of a sprite that follow where it was: every `delay` updates
// the target's look is recorded; ghost i shows record i (0 = newest) with
// alpha = alpha − i × diff. The ghosts draw where the trail sits in its list.
#include <deque>

#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"

class FlxGraphic;

class FlxTrail : public FlxTypedGroup<FlxSprite> {
public:
    Ref<FlxSprite> target;
    int delay;
    double trailAlpha;
    double diff;

    FlxTrail(const Ref<FlxSprite>& target, const Ref<FlxGraphic>& graphic = nullptr, int length = 10, int delay = 3,
             double alpha = 0.4, double diff = 0.05);

    int trailLength() const { return length_; }
    // Forgets every record (the ghosts hide until new ones come).
    void resetTrail();

    void update(double elapsed) override;
    void destroy() override;

private:
    struct Record {
        double x, y, angle, scaleX, scaleY, offsetX, offsetY, originX, originY;
        int frameIndex;
        bool flipX, flipY;
        unsigned int color;
    };
    void record();
    void apply();

    Ref<FlxGraphic> graphic_;
    int length_;
    int counter_ = 0;
    std::deque<Record> records_;
};
