/*
 * Registers the shader for reflection with Object as its listed base rather than the C++ base
 * DrawShader, so the typed value setters and getters are each bound here by name.
 */
#include "flixel/graphics/tile/FlxGraphicsShader.h"

#include "core/ClassBuilder.h"
#include "core/Reflect.h"

REFLECT_CLASS(FlxGraphicsShader, "flixel.graphics.tile.FlxGraphicsShader", Object) {
    c.method("setFloat", &FlxGraphicsShader::setFloat);
    c.method("setFloatArray", &FlxGraphicsShader::setFloatArray);
    c.method("setInt", &FlxGraphicsShader::setInt);
    c.method("setBool", &FlxGraphicsShader::setBool);
    c.method("getFloat", &FlxGraphicsShader::getFloat);
    c.method("getFloatArray", &FlxGraphicsShader::getFloatArray);
    c.method("getInt", &FlxGraphicsShader::getInt);
    c.method("getBool", &FlxGraphicsShader::getBool);
}
