/*
 * Exposes points to scripts, with writable coordinates and a set method whose arguments default to
 * zero.
 */
#include "flixel/math/FlxPoint.h"

#include "core/ClassBuilder.h"
#include "core/Reflect.h"

REFLECT_CLASS(FlxPoint, EngineClass::Point, Object) {
    c.unlisted();
    c.field("x", &FlxPoint::x);
    c.field("y", &FlxPoint::y);
    c.method("set", [](FlxPoint& p, double x, double y) { p.set(x, y); }, {0.0, 0.0});
}
