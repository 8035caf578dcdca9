#pragma once
// Registers a live point field (scale, offset, velocity, camera scroll...):
// reads give the owner's own point, so "scale.x" writes reach the owner, and
// assigning a whole point copies its x and y into the owner's point (anything
// that is not a point is ignored; the owner never loses its point).
#include <string_view>

#include "core/ClassBuilder.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/OnDemandPoint.h"

template <class C>
void registerPointField(ClassBuilder<C>& c, std::string_view name, Ref<FlxPoint> C::*member) {
    c.property(
        name, [member](C& owner) { return owner.*member; },
        [member](C& owner, const Ref<FlxPoint>& point) {
            const Ref<FlxPoint>& own = owner.*member;
            if (point && own && point != own) own->set(point->x, point->y);
        });
}

// The same for a point made on first use (a read by name makes it).
template <class C>
void registerPointField(ClassBuilder<C>& c, std::string_view name, OnDemandPoint C::*member) {
    c.property(
        name, [member](C& owner) { return (owner.*member).handle(); },
        [member](C& owner, const Ref<FlxPoint>& point) {
            const Ref<FlxPoint>& own = (owner.*member).handle();
            if (point && point != own) own->set(point->x, point->y);
        });
}
