/*
 * Looks up an object by the name a script gives and answers one coordinate of one of its points.
 * The callbacks at the end differ only in the point and the axis they ask for: a lookup gives the
 * object or null, a point getter follows, and coordinate turns the result into a number. Nothing
 * is kept between calls, and the host argument goes unused.
 */
#include "lua/LuaPositionCallbacks.h"

#include "TambleLua.h"
#include "core/Reflect.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "lua/LuaArgs.h"

namespace {

// A missing name is looked up as the text "null".
Value objectNamed(const LuaArgs& args) { return TambleLua::getObjectDirectly(args.text(0, "null")); }

Ref<FlxObject> positioned(const LuaArgs& args) {
    Value found = objectNamed(args);
    return Reflect::isObject(found) ? found.asObject<FlxObject>() : nullptr;
}

// Separate from positioned because getGraphicMidpoint needs an FlxSprite: an object that is no
// sprite gives null here.
Ref<FlxSprite> sprite(const LuaArgs& args) {
    Value found = objectNamed(args);
    return Reflect::isSprite(found) ? found.asObject<FlxSprite>() : nullptr;
}

enum class Axis { X, Y };

// A failed lookup arrives here as a null point, which reads 0 on either axis.
Value coordinate(const Ref<FlxPoint>& point, Axis axis) {
    if (!point) return Value(0.0);
    return Value(axis == Axis::X ? point->x : point->y);
}

Value midpoint(const LuaArgs& args, Axis axis) {
    auto object = positioned(args);
    return coordinate(object ? object->getMidpoint() : nullptr, axis);
}

Value graphicMidpoint(const LuaArgs& args, Axis axis) {
    auto found = sprite(args);
    return coordinate(found ? found->getGraphicMidpoint() : nullptr, axis);
}

// On the engine's default camera.
Value screenPosition(const LuaArgs& args, Axis axis) {
    auto object = positioned(args);
    return coordinate(object ? object->getScreenPosition() : nullptr, axis);
}

}  // namespace

Value LuaPositionCallbacks::getMidpointX(TambleLua&, const LuaArgs& args) { return midpoint(args, Axis::X); }
Value LuaPositionCallbacks::getMidpointY(TambleLua&, const LuaArgs& args) { return midpoint(args, Axis::Y); }
Value LuaPositionCallbacks::getGraphicMidpointX(TambleLua&, const LuaArgs& args) {
    return graphicMidpoint(args, Axis::X);
}
Value LuaPositionCallbacks::getGraphicMidpointY(TambleLua&, const LuaArgs& args) {
    return graphicMidpoint(args, Axis::Y);
}
Value LuaPositionCallbacks::getScreenPositionX(TambleLua&, const LuaArgs& args) {
    return screenPosition(args, Axis::X);
}
Value LuaPositionCallbacks::getScreenPositionY(TambleLua&, const LuaArgs& args) {
    return screenPosition(args, Axis::Y);
}
