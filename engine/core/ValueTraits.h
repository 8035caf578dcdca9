#pragma once
// How a C++ field or parameter type becomes a Value and back. read() applies
// the conversions for writes to a typed slot and returns false when the
// write is to be ignored (an enum value it cannot name).
//
// Supported: bool, integers (Int), floating point (Float), std::string,
// std::optional<std::string> (a String that may be null), Value (Dynamic), ArrayRef, RecordRef, MapRef, FunctionRef, Ref<T> and
// WeakRef<T> of Object classes (a value of another class reads as null),
// std::vector<T> of supported types (read as a fresh Array), and enums
// declared with DECLARE_REFLECTED_ENUM (others travel as Int). Specialise
// ValueTraits for a type of your own to make it reflectable.
#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/ClassInfo.h"
#include "core/EnumInfo.h"
#include "core/Std.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"

// Specialised by DECLARE_REFLECTED_ENUM for each reflectable enum.
template <class E>
struct EnumReflection;

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires { EnumReflection<E>::info(); };

template <class T, class Enable = void>
struct ValueTraits;

template <>
struct ValueTraits<bool> {
    static constexpr FieldType type = FieldType::Bool;
    static Value toValue(bool b) { return Value(b); }
    static bool read(const Value& v, bool& out) {
        out = v.toBool();
        return true;
    }
};

template <std::integral T>
    requires(!std::same_as<T, bool>)
struct ValueTraits<T> {
    static constexpr FieldType type = FieldType::Int;
    static Value toValue(T i) { return Value(i); }
    static bool read(const Value& v, T& out) {
        out = static_cast<T>(v.toInt());
        return true;
    }
};

template <std::floating_point T>
struct ValueTraits<T> {
    static constexpr FieldType type = FieldType::Float;
    static Value toValue(T d) { return Value(static_cast<double>(d)); }
    static bool read(const Value& v, T& out) {
        out = static_cast<T>(v.toFloat());
        return true;
    }
};

// A C++ string cannot hold null: null is stored as "".
template <>
struct ValueTraits<std::string> {
    static constexpr FieldType type = FieldType::String;
    static Value toValue(const std::string& s) { return Value(s); }
    static bool read(const Value& v, std::string& out) {
        out = v.isString() ? v.asString() : v.isNull() ? std::string() : Std::string(v);
        return true;
    }
};

// A String that may be null: null reads as no value and no value writes null;
// anything else converts as for std::string.
template <>
struct ValueTraits<std::optional<std::string>> {
    static constexpr FieldType type = FieldType::String;
    static Value toValue(const std::optional<std::string>& s) { return s ? Value(*s) : Value(); }
    static bool read(const Value& v, std::optional<std::string>& out) {
        if (v.isNull()) {
            out.reset();
            return true;
        }
        out.emplace();
        return ValueTraits<std::string>::read(v, *out);
    }
};

template <>
struct ValueTraits<Value> {
    static constexpr FieldType type = FieldType::Dynamic;
    static Value toValue(const Value& v) { return v; }
    static bool read(const Value& v, Value& out) {
        out = v;
        return true;
    }
};

template <>
struct ValueTraits<ArrayRef> {
    static constexpr FieldType type = FieldType::Array;
    static Value toValue(const ArrayRef& a) { return Value(a); }
    static bool read(const Value& v, ArrayRef& out) {
        out = v.asArray();
        return true;
    }
};

template <>
struct ValueTraits<RecordRef> {
    static constexpr FieldType type = FieldType::Record;
    static Value toValue(const RecordRef& r) { return Value(r); }
    static bool read(const Value& v, RecordRef& out) {
        out = v.asRecord();
        return true;
    }
};

template <>
struct ValueTraits<MapRef> {
    static constexpr FieldType type = FieldType::Map;
    static Value toValue(const MapRef& m) { return Value(m); }
    static bool read(const Value& v, MapRef& out) {
        out = v.asMap();
        return true;
    }
};

template <>
struct ValueTraits<FunctionRef> {
    static constexpr FieldType type = FieldType::Function;
    static Value toValue(const FunctionRef& f) { return Value(f); }
    static bool read(const Value& v, FunctionRef& out) {
        out = v.asFunction();
        return true;
    }
};

template <class T>
    requires std::derived_from<T, Object>
struct ValueTraits<Ref<T>> {
    static constexpr FieldType type = FieldType::Object;
    static Value toValue(const Ref<T>& object) { return Value(object); }
    static bool read(const Value& v, Ref<T>& out) {
        out = v.asObject<T>();
        return true;
    }
};

template <class T>
    requires std::derived_from<T, Object>
struct ValueTraits<WeakRef<T>> {
    static constexpr FieldType type = FieldType::Object;
    static Value toValue(const WeakRef<T>& object) { return Value(object.lock()); }
    static bool read(const Value& v, WeakRef<T>& out) {
        out = v.asObject<T>();
        return true;
    }
};

template <class T>
struct ValueTraits<std::vector<T>> {
    static constexpr FieldType type = FieldType::Array;
    static Value toValue(const std::vector<T>& items) {
        ArrayRef array = ValueArray::make();
        array->items.reserve(items.size());
        for (const auto& item : items) array->push(ValueTraits<T>::toValue(item));
        return Value(array);
    }
    static bool read(const Value& v, std::vector<T>& out) {
        out.clear();
        if (ArrayRef array = v.asArray()) {
            for (const auto& item : array->items) {
                T converted{};
                ValueTraits<T>::read(item, converted);
                out.push_back(std::move(converted));
            }
        }
        return true;
    }
};

// Enum slots take an enum value of the same type, a constructor name or an
// index; anything else leaves the slot unchanged.
template <ReflectedEnum E>
struct ValueTraits<E> {
    static constexpr FieldType type = FieldType::Enum;
    static Value toValue(E e) { return EnumReflection<E>::info()->valueAt(static_cast<int>(e)); }
    static bool read(const Value& v, E& out) {
        const EnumInfo* info = EnumReflection<E>::info();
        int index = -1;
        if (v.isEnum() && v.asEnum().type == info) index = v.asEnum().index;
        else if (v.isString()) index = info->indexOf(v.asString());
        else if (v.isInt() && v.asInt() >= 0 && v.asInt() < info->count()) index = v.asInt();
        if (index < 0) return false;
        out = static_cast<E>(index);
        return true;
    }
};

template <class E>
    requires(std::is_enum_v<E> && !ReflectedEnum<E>)
struct ValueTraits<E> {
    static constexpr FieldType type = FieldType::Int;
    static Value toValue(E e) { return Value(static_cast<std::int32_t>(e)); }
    static bool read(const Value& v, E& out) {
        out = static_cast<E>(v.toInt());
        return true;
    }
};

// In the enum's header (global namespace):   DECLARE_REFLECTED_ENUM(WiggleEffectType)
// In its .cpp:   DEFINE_REFLECTED_ENUM(WiggleEffectType, "WiggleEffectType", {"DREAMY", "WAVY"})
// Constructor names are listed in the enum's index order.
#define DECLARE_REFLECTED_ENUM(Enum) \
    template <>                      \
    struct EnumReflection<Enum> {    \
        static const EnumInfo* info(); \
    };
#define DEFINE_REFLECTED_ENUM(Enum, Name, ...)                             \
    const EnumInfo* EnumReflection<Enum>::info() {                          \
        static const EnumInfo* enumInfo = &EnumInfo::define(Name, __VA_ARGS__); \
        return enumInfo;                                                     \
    }                                                                        \
    [[maybe_unused]] static const EnumInfo* const REFLECT_UNIQUE(reflectEnumRegistered) = EnumReflection<Enum>::info();

#define REFLECT_CONCAT_INNER(a, b) a##b
#define REFLECT_CONCAT(a, b) REFLECT_CONCAT_INNER(a, b)
#define REFLECT_UNIQUE(prefix) REFLECT_CONCAT(prefix, __LINE__)
