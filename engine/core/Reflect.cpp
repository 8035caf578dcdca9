/*
 * Reads, writes, calls and lists members of a Value by name, choosing the route from the kind of
 * the value. The property and field functions share get and set and differ only in the Access they
 * pass; path functions walk to the last holder and then use the property functions. Reading an
 * unknown name gives null, but writing one to an object or a class throws ScriptError. Type and
 * Std add class queries that accept a null class or a value that is not an object. No state is
 * kept here; class data comes from ClassInfo and ClassRegistry.
 */
#include "core/Reflect.h"

#include "core/EnumInfo.h"
#include "core/StringTools.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"

namespace {

// Accessor goes through a field's getter and setter. Plain goes to the raw pair, but only for a
// field that has a rawGetter; other fields use their accessors in both modes.
enum class Access { Accessor, Plain };

// A method as a Function value; the function holds the target weakly, so a
// stored bound method never keeps a dead object alive (a late call gives null).
Value boundMethod(const Ref<Object>& target, const MethodInfo* method) {
    // The method pointer is captured as it is, so the MethodInfo must outlive every function made
    // here.
    WeakRef<Object> weak = target;
    return Value::function([weak, method](std::span<const Value> args) -> Value {
        // The locked Ref keeps the object alive until invoke returns, even if the method drops the
        // last other Ref to it.
        Ref<Object> object = weak.lock();
        // Both tests are needed: a destroyed object can still be owned by some Ref, so lock()
        // alone would let the call through.
        if (!object || object->isDestroyed()) return Value();
        return method->invoke(object.get(), args);
    });
}

// A static method has no target, so invoke gets a null object and no lifetime check is needed.
Value boundStatic(const MethodInfo* method) {
    return Value::function([method](std::span<const Value> args) { return method->invoke(nullptr, args); });
}

// A Plain read of a field without a rawGetter still runs its getter. A field with no reader at all
// gives null.
Value readField(const FieldInfo& field, Object* target, Access access) {
    const auto& reader = (access == Access::Plain && field.rawGetter) ? field.rawGetter : field.getter;
    return reader ? reader(target) : Value();
}

void writeField(const FieldInfo& field, Object* target, const Value& value, Access access) {
    // A plain write of a stored field goes to the storage (none when read-only).
    const auto& writer = (access == Access::Plain && field.rawGetter) ? field.rawSetter : field.setter;
    // The choice above tests rawGetter, not rawSetter. A field with a rawGetter and a setter but
    // no rawSetter therefore ignores a Plain write, while an Accessor write reaches the setter.
    if (writer) writer(target, value);
}

// Must not return: the Object case of set() ends with this call and would otherwise run on into
// the Record case.
[[noreturn]] void invalidField(std::string_view name) { throw ScriptError("Invalid field:" + std::string(name)); }

// Fields are searched before methods, so a field hides a method of the same name.
Value getStaticWith(const ClassInfo* cls, std::string_view name, Access access) {
    if (!cls) return Value();
    if (const FieldInfo* field = cls->findStaticField(name)) return readField(*field, nullptr, access);
    if (const MethodInfo* method = cls->findStaticMethod(name)) return boundStatic(method);
    return Value();
}

void setStaticWith(const ClassInfo* cls, std::string_view name, const Value& value, Access access) {
    if (!cls) return;
    if (const FieldInfo* field = cls->findStaticField(name)) return writeField(*field, nullptr, value, access);
    if (cls->findStaticMethod(name)) return;  // methods are not writable
    invalidField(name);
}

Value get(const Value& target, std::string_view name, Access access) {
    switch (target.kind()) {
        case Value::Kind::Object: {
            // The local Ref keeps the object alive while a getter runs.
            Ref<Object> object = target.asObject();
            const ClassInfo* cls = object->classInfo();
            if (!cls) return Value();
            if (const FieldInfo* field = cls->findField(name)) return readField(*field, object.get(), access);
            if (const MethodInfo* method = cls->findMethod(name)) return boundMethod(object, method);
            return Value();
        }
        case Value::Kind::Record: return target.asRecord()->get(name);
        case Value::Kind::Map: return target.asMap()->get(Value(name));
        // Arrays and strings answer only to "length"; array elements are read through
        // Reflect::elementAt.
        case Value::Kind::Array:
            return name == "length" ? Value(static_cast<std::int32_t>(target.size())) : Value();
        case Value::Kind::String:
            return name == "length" ? Value(StringTools::length(target.asString())) : Value();
        case Value::Kind::Class: return getStaticWith(target.asClass(), name, access);
        default: return Value();
    }
}

// Records and maps store the value under the given name without a check. Arrays, strings, numbers
// and null ignore the write.
void set(const Value& target, std::string_view name, const Value& value, Access access) {
    switch (target.kind()) {
        case Value::Kind::Object: {
            Ref<Object> object = target.asObject();
            const ClassInfo* cls = object->classInfo();
            // An object without class info has no known fields, so each write to it ends in
            // invalidField.
            if (const FieldInfo* field = cls ? cls->findField(name) : nullptr)
                return writeField(*field, object.get(), value, access);
            if (cls && cls->findMethod(name)) return;  // methods are not writable
            invalidField(name);
        }
        case Value::Kind::Record: target.asRecord()->set(name, value); return;
        case Value::Kind::Map: target.asMap()->set(Value(name), value); return;
        case Value::Kind::Class: setStaticWith(target.asClass(), name, value, access); return;
        default: return;
    }
}

// The holder of the last piece: every piece but the last, read in turn.
Value holderOf(const Value& root, std::string_view path, std::string_view& last) {
    // For "pos.x" the first dot is at 3, so "pos" is read from the root, start becomes 4 and last
    // becomes "x". A path without a dot returns the root itself. Since last is a view into path,
    // the text behind path must outlive it.
    Value current = root;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) {
            last = path.substr(start);
            return current;
        }
        // A missing piece makes current null, and reading from null gives null again, so the walk
        // goes on to the end without a special case.
        current = Reflect::getProperty(current, path.substr(start, dot - start));
        start = dot + 1;
    }
}

// Null both for values that are not objects and for objects of unregistered classes, so callers
// must test the result.
const ClassInfo* classOf(const Value& v) {
    Ref<Object> object = v.asObject();
    return object ? object->classInfo() : nullptr;
}

}  // namespace

namespace Reflect {

Value getProperty(const Value& target, std::string_view name) { return get(target, name, Access::Accessor); }
void setProperty(const Value& target, std::string_view name, const Value& value) {
    set(target, name, value, Access::Accessor);
}
Value getField(const Value& target, std::string_view name) { return get(target, name, Access::Plain); }
void setField(const Value& target, std::string_view name, const Value& value) {
    set(target, name, value, Access::Plain);
}

// Named statics use the accessors here; Plain access to a static goes through getField or setField
// with a Class value as target.
Value getStatic(const ClassInfo* cls, std::string_view name) { return getStaticWith(cls, name, Access::Accessor); }
void setStatic(const ClassInfo* cls, std::string_view name, const Value& value) {
    setStaticWith(cls, name, value, Access::Accessor);
}

Value getPath(const Value& root, std::string_view path) {
    std::string_view last;
    Value holder = holderOf(root, path, last);
    return getProperty(holder, last);
}

// A path broken before its last piece ends at a null holder and the write is dropped. With an
// object as holder, an unknown last piece throws.
void setPath(const Value& root, std::string_view path, const Value& value) {
    std::string_view last;
    Value holder = holderOf(root, path, last);
    setProperty(holder, last, value);
}

Value elementAt(const Value& container, int index) {
    // Must come before the cast below, which would turn -1 into a huge index.
    if (index < 0) return Value();
    if (ArrayRef array = container.asArray()) return array->at(static_cast<std::size_t>(index));
    if (!isEngineGroup(container)) return Value();
    // classOf cannot be null here, because isEngineGroup is true only for a value with class info.
    const ClassInfo* withElements = classOf(container)->elementClass();
    if (!withElements) return Value();
    return withElements->elementAt(container.asObject().get(), index);
}

bool removeElement(const Value& array, const Value& value) {
    ArrayRef list = array.asArray();
    return list ? list->remove(value) : false;
}

// On an object only methods are found, so a function stored in a field is not called. On a record
// the value stored under the name is itself called. An unknown method gives null and does not
// throw.
Value callMethod(const Value& target, std::string_view name, std::span<const Value> args) {
    switch (target.kind()) {
        case Value::Kind::Object: {
            Ref<Object> object = target.asObject();
            if (object->isDestroyed()) return Value();  // a late call is harmless
            const ClassInfo* cls = object->classInfo();
            const MethodInfo* method = cls ? cls->findMethod(name) : nullptr;
            return method ? method->invoke(object.get(), args) : Value();
        }
        case Value::Kind::Class: {
            const MethodInfo* method = target.asClass()->findStaticMethod(name);
            return method ? method->invoke(nullptr, args) : Value();
        }
        case Value::Kind::Record: return target.get(name).call(args);
        default: return Value();
    }
}

// Methods count as well as fields. Maps, arrays and strings give false, even for names that
// getProperty can read, such as "length".
bool hasField(const Value& target, std::string_view name) {
    switch (target.kind()) {
        case Value::Kind::Object: {
            const ClassInfo* cls = classOf(target);
            return cls && (cls->findField(name) || cls->findMethod(name));
        }
        case Value::Kind::Record: return target.has(name);
        case Value::Kind::Class:
            return target.asClass()->findStaticField(name) || target.asClass()->findStaticMethod(name);
        default: return false;
    }
}

// Maps, arrays and plain values give an empty list, as do objects without class info.
std::vector<std::string> fields(const Value& target) {
    if (RecordRef record = target.asRecord()) return record->keys();
    if (const ClassInfo* cls = target.asClass()) return cls->staticFieldNames();
    if (const ClassInfo* cls = classOf(target)) return cls->instanceFieldNames();
    return {};
}

// The class is looked up in the registry by name on each call.
bool isOfEngineClass(const Value& v, std::string_view fullName) {
    const ClassInfo* cls = classOf(v);
    return cls && cls->isSubclassOf(ClassRegistry::find(fullName));
}

// A class derived from both counts as a sprite, so elementAt gives null for it.
bool isEngineGroup(const Value& v) {
    return isOfEngineClass(v, EngineClass::Group) && !isOfEngineClass(v, EngineClass::Sprite);
}
bool isBasic(const Value& v) { return isOfEngineClass(v, EngineClass::Basic); }
bool isObject(const Value& v) { return isOfEngineClass(v, EngineClass::Object); }
bool isSprite(const Value& v) { return isOfEngineClass(v, EngineClass::Sprite); }
bool isText(const Value& v) { return isOfEngineClass(v, EngineClass::Text); }
bool isCamera(const Value& v) { return isOfEngineClass(v, EngineClass::Camera); }
bool isSound(const Value& v) { return isOfEngineClass(v, EngineClass::Sound); }
bool isArray(const Value& v) { return v.isArray(); }
bool isRecord(const Value& v) { return v.isRecord(); }
bool isMap(const Value& v) { return v.isMap(); }

}  // namespace Reflect

namespace Type {

const ClassInfo* resolveClass(std::string_view name) { return ClassRegistry::resolve(name); }
const EnumInfo* resolveEnum(std::string_view name) { return EnumInfo::resolve(name); }
const ClassInfo* getClass(const Value& v) { return classOf(v); }
std::string getClassName(const ClassInfo* cls) { return cls ? cls->fullName : std::string(); }

// A class without a factory cannot be created by reflection and gives null.
Value createInstance(const ClassInfo* cls) {
    if (!cls || !cls->factory) return Value();
    return Value(cls->factory());
}

std::vector<std::string> getInstanceFields(const ClassInfo* cls) {
    return cls ? cls->instanceFieldNames() : std::vector<std::string>{};
}
std::vector<std::string> getClassFields(const ClassInfo* cls) {
    return cls ? cls->staticFieldNames() : std::vector<std::string>{};
}

}  // namespace Type

namespace Std {
// Numbers, strings and other values that are not objects give false for every class.
bool isOfType(const Value& v, const ClassInfo* cls) {
    const ClassInfo* own = classOf(v);
    return own && own->isSubclassOf(cls);
}
}  // namespace Std
