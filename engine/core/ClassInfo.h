#pragma once
// What reflection knows about one class: its dotted name, base class,
// factory, fields (in declaration order), static fields and methods.
// Classes describe themselves with ClassBuilder (core/ClassBuilder.h); the
// registry below finds them by name.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Value.h"

class EnumInfo;

enum class FieldType : std::uint8_t { Dynamic, Bool, Int, Float, String, Array, Record, Map, Object, Enum, Function };

struct FieldInfo {
    std::string name;
    FieldType type = FieldType::Dynamic;
    // The enumeration of an Enum field.
    const EnumInfo* enumType = nullptr;
    // By-name reads and writes: through the accessor when the field has one.
    // The target is null for static fields. A null setter means read-only.
    std::function<Value(Object*)> getter;
    std::function<void(Object*, const Value&)> setter;
    // The same write for a number field (a double), without a Value in
    // between: what tweens by name use on every step. Null for other fields.
    std::function<void(Object*, double)> numberSetter;
    // Plain reads and writes that bypass the accessor (Reflect::getField /
    // setField); null when the field has no storage of its own.
    std::function<Value(Object*)> rawGetter;
    std::function<void(Object*, const Value&)> rawSetter;
    bool isProperty = false;
    bool isStatic = false;

    bool readOnly() const { return !setter; }
};

struct MethodInfo {
    std::string name;
    // Arguments arrive unconverted; the wrapper converts them to the C++
    // parameter types. The target is null for static methods.
    std::function<Value(Object*, std::span<const Value>)> invoke;
    bool isStatic = false;
};

class ClassInfo {
public:
    std::string fullName;
    const ClassInfo* base = nullptr;
    // Builds a fresh instance with no arguments; null when the class has none.
    std::function<Ref<Object>()> factory;
    std::vector<FieldInfo> fields;
    std::vector<FieldInfo> staticFields;
    std::vector<MethodInfo> methods;
    std::vector<MethodInfo> staticMethods;
    // Element access for containers (engine groups): the entry at index or null.
    std::function<Value(Object*, int)> elementAt;
    // Listed classes are found by Type::resolveClass; unlisted ones only
    // serve the reflection of their instances.
    bool listed = true;

    explicit ClassInfo(std::string fullName) : fullName(std::move(fullName)) {}

    // Own fields first, then the base classes'.
    const FieldInfo* findField(std::string_view name) const;
    const MethodInfo* findMethod(std::string_view name) const;
    // Statics belong to the class itself (no base fall-back).
    const FieldInfo* findStaticField(std::string_view name) const;
    const MethodInfo* findStaticMethod(std::string_view name) const;
    // This class or one of its bases is other.
    bool isSubclassOf(const ClassInfo* other) const;
    // The first class of the chain with element access, or null.
    const ClassInfo* elementClass() const;

    // Field names in declaration order, the base classes' names after.
    std::vector<std::string> instanceFieldNames() const;
    std::vector<std::string> staticFieldNames() const;

    // Rebuilds the name indexes after fields were added.
    void reindex();

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameIndex = std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>>;
    NameIndex fieldIndex_, staticIndex_, methodIndex_, staticMethodIndex_;
};

// Every ClassInfo, by full dotted name. Thread-safe.
class ClassRegistry {
public:
    // The class of that name, created empty on first use (stable address).
    static ClassInfo& define(std::string_view fullName);
    // A listed class by name, or null (enumerations are not classes).
    static const ClassInfo* resolve(std::string_view fullName);
    // Any registered class by name, listed or not, or null.
    static const ClassInfo* find(std::string_view fullName);
    static std::vector<const ClassInfo*> all();
};
