/*
 * Moves boxed objects, places them on screen and tests their hit boxes, and registers these
 * abilities for reflection. Each update advances position and angle through the virtual setters,
 * so subclasses that override them see every change. Overlap tests unfold groups on either side
 * down to single objects, then compare boxes through overlapsBox.
 */
#include "flixel/FlxObject.h"
#include "core/ClassBuilder.h"
#include "flixel/math/PointField.h"
#include "core/Reflect.h"

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/group/FlxGroupBase.h"

REFLECT_CLASS(FlxObject, EngineClass::Object, FlxBasic) {
    // A member pointer to a virtual function still dispatches to the override, so reflected writes
    // to x, y and angle reach subclass setters.
    c.property("x", &FlxObject::x, &FlxObject::setX);
    c.property("y", &FlxObject::y, &FlxObject::setY);
    // Reads go through the virtual getWidth, but writes set the plain field, so a subclass that
    // computes its size may read back another value.
    c.property("width", &FlxObject::getWidth, [](FlxObject& o, double v) { o.width = v; });
    c.property("height", &FlxObject::getHeight, [](FlxObject& o, double v) { o.height = v; });
    c.property("angle", &FlxObject::angle, &FlxObject::setAngle);
    c.field("angularVelocity", &FlxObject::angularVelocity);
    c.field("moves", &FlxObject::moves);
    registerPointField(c, "velocity", &FlxObject::velocity);
    registerPointField(c, "acceleration", &FlxObject::acceleration);
    registerPointField(c, "scrollFactor", &FlxObject::scrollFactor);
    c.method("setPosition", [](FlxObject& o, double x, double y) { o.setPosition(x, y); }, {0.0, 0.0});
    c.method("setSize", &FlxObject::setSize);
    c.method("reset", &FlxObject::reset);
    c.method("getMidpoint", &FlxObject::getMidpoint);
    c.method("getScreenPosition", [](FlxObject& o) { return o.getScreenPosition(); });
    // Axes: 1 X, 2 Y, 3 both (the default).
    c.method("screenCenter", [](FlxObject& o, int axes) { o.screenCenter(static_cast<FlxAxes>(axes & 3 ? axes & 3 : 3)); },
             {3});
    c.method("overlaps", [](FlxObject& o, const Ref<FlxBasic>& other) { return o.overlaps(other); });
    c.method("overlapsPoint", [](FlxObject& o, const Ref<FlxPoint>& p) { return p && o.overlapsPoint(p->x, p->y); });
}

void FlxObject::reset(double newX, double newY) {
    revive();
    // peek() avoids creating a velocity point just to zero it.
    if (velocity.peek()) velocity->set(0, 0);
    setPosition(newX, newY);
}

void FlxObject::update(double elapsed) {
    if (moves) updateMotion(elapsed);
}

void FlxObject::updateMotion(double elapsed) {
    // Neither point made yet: only turning can move the object.
    if (velocity.peek() || acceleration.peek()) {
        // Dereferencing makes the velocity point if only acceleration exists, since the gained
        // speed must be stored somewhere.
        FlxPoint& speed = *velocity;
        const FlxPoint* gain = acceleration.peek();
        const double ax = gain ? gain->x : 0, ay = gain ? gain->y : 0;
        // Displacement uses the speed from before this step, so it must precede the speed update.
        // With speed 100, acceleration 200 and elapsed 0.5, dx is 50 + 25 = 75 and speed then
        // becomes 200.
        double dx = speed.x * elapsed + 0.5 * ax * elapsed * elapsed;
        double dy = speed.y * elapsed + 0.5 * ay * elapsed * elapsed;
        speed.x += ax * elapsed;
        speed.y += ay * elapsed;
        if (dx != 0) setX(x + dx);
        if (dy != 0) setY(y + dy);
    }
    if (angularVelocity != 0) setAngle(angle + angularVelocity * elapsed);
}

Ref<FlxPoint> FlxObject::getMidpoint() const {
    return makeRef<FlxPoint>(midpointX(), midpointY());
}

Ref<FlxPoint> FlxObject::getScreenPosition(const Ref<FlxCamera>& camera) const {
    // Without any camera the scroll counts as zero. With x 500, scroll 300 and factor 0.5, the
    // result is 500 - 150 = 350.
    Ref<FlxCamera> cam = camera ? camera : FlxG::camera;
    double sx = cam ? cam->scroll->x : 0, sy = cam ? cam->scroll->y : 0;
    return makeRef<FlxPoint>(x - sx * scrollFactor->x, y - sy * scrollFactor->y);
}

FlxObject& FlxObject::screenCenter(FlxAxes axes) {
    if (static_cast<int>(axes) & static_cast<int>(FlxAxes::X)) setX((FlxG::width - getWidth()) / 2);
    if (static_cast<int>(axes) & static_cast<int>(FlxAxes::Y)) setY((FlxG::height - getHeight()) / 2);
    return *this;
}

bool FlxObject::overlapsPoint(double px, double py) const {
    // Left and top edges count as inside, right and bottom do not: x 10 with width 20 accepts 10
    // but not 30.
    return px >= x && px < x + getWidth() && py >= y && py < y + getHeight();
}

bool FlxObject::overlaps(const Ref<FlxBasic>& other) const {
    if (!other || other.get() == this) return false;
    if (auto group = std::dynamic_pointer_cast<FlxGroupBase>(other)) {
        for (std::size_t i = 0; i < group->memberCount(); ++i) {
            Ref<FlxBasic> member = group->memberAt(i);
            // Recursion handles nested groups, and an empty group gives false.
            if (member && member->exists && overlaps(member)) return true;
        }
        return false;
    }
    auto object = std::dynamic_pointer_cast<FlxObject>(other);
    if (!object || !object->exists) return false;
    // The other object makes the comparison, so its own overlapsBox override applies.
    return object->overlapsBox(x, y, getWidth(), getHeight());
}

bool FlxObject::overlapsBox(double bx, double by, double bw, double bh) const {
    // Touching edges do not count: boxes spanning 0 to 10 and 10 to 20 fail at 10 < 10.
    return x < bx + bw && bx < x + getWidth() && y < by + bh && by < y + getHeight();
}

// Unfolds a first, then leaves b to overlaps; the search ends at the first hit.
bool FlxObject::overlap(const Ref<FlxBasic>& a, const Ref<FlxBasic>& b) {
    if (!a || !b || !a->exists || !b->exists) return false;
    if (auto group = std::dynamic_pointer_cast<FlxGroupBase>(a)) {
        for (std::size_t i = 0; i < group->memberCount(); ++i) {
            Ref<FlxBasic> member = group->memberAt(i);
            if (member && member->exists && overlap(member, b)) return true;
        }
        return false;
    }
    auto object = std::dynamic_pointer_cast<FlxObject>(a);
    return object && object->overlaps(b);
}
