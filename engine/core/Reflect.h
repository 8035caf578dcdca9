#pragma once
// By-name access to values: fields of registered classes (through their
// accessors), entries of records and maps, statics of classes, dotted paths,
// element access and type tests. Every operation is null-safe: anything on
// null gives null or does nothing. A destroyed object still answers reads and
// takes writes of its fields; its methods called by name do nothing.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClassInfo.h"
#include "core/ScriptError.h"
#include "core/Value.h"

// The package names engine classes register under; the type tests below
// look them up, so each engine class must use exactly these.
namespace EngineClass {
inline constexpr std::string_view Basic = "flixel.FlxBasic";
inline constexpr std::string_view Object = "flixel.FlxObject";
inline constexpr std::string_view Sprite = "flixel.FlxSprite";
inline constexpr std::string_view Text = "flixel.text.FlxText";
inline constexpr std::string_view Camera = "flixel.FlxCamera";
inline constexpr std::string_view Sound = "flixel.sound.FlxSound";
inline constexpr std::string_view Group = "flixel.group.FlxTypedGroup";
inline constexpr std::string_view SpriteGroup = "flixel.group.FlxTypedSpriteGroup";
inline constexpr std::string_view State = "flixel.FlxState";
inline constexpr std::string_view SubState = "flixel.FlxSubState";
inline constexpr std::string_view Point = "flixel.math.FlxPoint";
inline constexpr std::string_view Rect = "flixel.math.FlxRect";
}  // namespace EngineClass

namespace Reflect {

// A field through its getter; a method name gives a Function bound to the
// target; a Record or Map gives its entry; an Array answers "length"; a
// Class value gives its static. Anything undeclared gives null.
Value getProperty(const Value& target, std::string_view name);
// Converts the value to the field's type and runs the setter when the field
// has one; a read-only field ignores the write. A name the object's class
// does not declare throws ScriptError("Invalid field:" + name) and writes
// nothing; a Record or Map gains the entry.
void setProperty(const Value& target, std::string_view name, const Value& value);

// Plain access that bypasses accessors (same rules otherwise).
Value getField(const Value& target, std::string_view name);
void setField(const Value& target, std::string_view name, const Value& value);

Value getStatic(const ClassInfo* cls, std::string_view name);
void setStatic(const ClassInfo* cls, std::string_view name, const Value& value);

// Paths split at every "." (an empty piece is the empty name, a digit piece
// is a field name); every piece but the last is read; null midway gives null
// or no write.
Value getPath(const Value& root, std::string_view path);
void setPath(const Value& root, std::string_view path, const Value& value);

// An engine group's member or an Array's entry at index (holes and indexes
// out of range give null); anything else, sprite groups included, gives null.
Value elementAt(const Value& container, int index);
// Removes the first entry of an Array that is the value (containers and
// objects by identity); false when none.
bool removeElement(const Value& array, const Value& value);

// Calls a registered method (or a Function stored in a Record field) with the
// arguments converted to its parameter types; null when there is none.
Value callMethod(const Value& target, std::string_view name, std::span<const Value> args = {});

bool hasField(const Value& target, std::string_view name);
// Field names: a class object's in declaration order (base classes' after),
// a Record's keys, a Class value's statics.
std::vector<std::string> fields(const Value& target);

// Type tests.
bool isEngineGroup(const Value& v);  // an FlxTypedGroup that is not a sprite group
bool isBasic(const Value& v);
bool isObject(const Value& v);  // positioned (FlxObject)
bool isSprite(const Value& v);  // texts and sprite groups are sprites
bool isText(const Value& v);
bool isCamera(const Value& v);
bool isSound(const Value& v);
bool isArray(const Value& v);
bool isRecord(const Value& v);
bool isMap(const Value& v);
// The value is an object of the engine class registered under that name (or a subclass).
bool isOfEngineClass(const Value& v, std::string_view fullName);

}  // namespace Reflect

namespace Type {

// A listed class by full dotted name; null for unknown names and enumerations.
const ClassInfo* resolveClass(std::string_view name);
const EnumInfo* resolveEnum(std::string_view name);
// The class of an object value, or null.
const ClassInfo* getClass(const Value& v);
std::string getClassName(const ClassInfo* cls);
// A new instance from the class's factory, or null when it has none.
Value createInstance(const ClassInfo* cls);
std::vector<std::string> getInstanceFields(const ClassInfo* cls);
std::vector<std::string> getClassFields(const ClassInfo* cls);

}  // namespace Type

namespace Std {
// The value is an object of cls or of a subclass.
bool isOfType(const Value& v, const ClassInfo* cls);
}  // namespace Std
