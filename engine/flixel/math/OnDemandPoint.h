#pragma once
// A live point that most owners never touch (an object's velocity and
// acceleration): made on first use, so an object that never moves by them
// carries no point. Reads through -> or a handle make it; `peek()` looks
// without making it (a point not made yet reads as 0, 0). Holds one pointer
// until then, so the objects that never move stay small.
#include <memory>

#include "flixel/math/FlxPoint.h"

class OnDemandPoint {
public:
    OnDemandPoint() = default;
    OnDemandPoint(const OnDemandPoint&) = delete;
    OnDemandPoint& operator=(const OnDemandPoint&) = delete;

    FlxPoint* operator->() const { return handle().get(); }
    FlxPoint& operator*() const { return *handle(); }
    operator const Ref<FlxPoint>&() const { return handle(); }

    // The point, made now when it was not yet.
    const Ref<FlxPoint>& handle() const {
        if (!point_) point_ = std::make_unique<Ref<FlxPoint>>(makeRef<FlxPoint>());
        return *point_;
    }
    // The point when it was made, else null.
    const FlxPoint* peek() const { return point_ ? point_->get() : nullptr; }

private:
    mutable std::unique_ptr<Ref<FlxPoint>> point_;
};
