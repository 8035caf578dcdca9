/*
 * Exposes rectangles to scripts, with position and size as writable fields and a set method whose
 * arguments default to zero.
 */
#include "flixel/math/FlxRect.h"

#include "core/ClassBuilder.h"
#include "core/Reflect.h"

REFLECT_CLASS(FlxRect, EngineClass::Rect, Object) {
    c.unlisted();
    c.field("x", &FlxRect::x);
    c.field("y", &FlxRect::y);
    c.field("width", &FlxRect::width);
    c.field("height", &FlxRect::height);
    c.method("set", [](FlxRect& r, double x, double y, double w, double h) { r.set(x, y, w, h); }, {0.0, 0.0, 0.0, 0.0});
}
