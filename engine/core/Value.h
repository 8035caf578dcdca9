#pragma once
// The dynamic value that JSON, save slots, reflection and the script bridge
// pass around: null, Bool, Int (32-bit), Float, String (UTF-8), the shared
// containers Array / Record / Map, an object reference, a function, an enum
// value or a class.
//
// Containers have reference semantics: copying a Value that holds an Array
// shares the list, so two owners see the same live list. An object reference
// stays an Object after its object was destroyed: a destroyed object keeps
// answering reads with its last values (its calls do nothing).
//
// as*() are strict reads (the wrong kind gives a neutral default); to*() are
// the forgiving conversions game code uses (Haxe-like, see Std.h).
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/Object.h"

class ClassInfo;
class EnumInfo;
class Value;
class ValueArray;
class ValueRecord;
class ValueMap;

using ArrayRef = Ref<ValueArray>;
using RecordRef = Ref<ValueRecord>;
using MapRef = Ref<ValueMap>;
using NativeFunction = std::function<Value(std::span<const Value>)>;
using FunctionRef = Ref<const NativeFunction>;

// One constructor of an enumeration: its type and index.
struct EnumValue {
    const EnumInfo* type = nullptr;
    int index = 0;
    // The constructor's name ("" when the index is out of range).
    std::string_view name() const;
    friend bool operator==(const EnumValue&, const EnumValue&) = default;
};

class Value {
public:
    enum class Kind : std::uint8_t { Null, Bool, Int, Float, String, Array, Record, Map, Object, Function, Enum, Class };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(std::int32_t i) : data_(i) {}
    // Wider or unsigned integers: 32-bit unsigned values keep their bit
    // pattern (colours such as 0xFF000000), 64-bit ones saturate.
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, std::int32_t> && !std::same_as<T, char>)
    Value(T i) : data_(narrowInteger(i)) {}
    Value(double d) : data_(d) {}
    Value(float f) : data_(static_cast<double>(f)) {}
    Value(const char* s) : Value(std::string(s ? s : "")) {}
    Value(std::string s) : data_(makeRef<const std::string>(std::move(s))) {}
    Value(std::string_view s) : Value(std::string(s)) {}
    // Containers are made in place (readers create many); a null handle
    // gives null.
    Value(ArrayRef a) : data_(holding(std::move(a))) {}
    Value(RecordRef r) : data_(holding(std::move(r))) {}
    Value(MapRef m) : data_(holding(std::move(m))) {}
    Value(FunctionRef f) : data_(holding(std::move(f))) {}
    Value(EnumValue e) : data_(e) {}
    Value(const ClassInfo* c);
    // Raw pointers would silently become Bool: hold objects through Ref.
    Value(const void*) = delete;
    template <class T>
        requires std::derived_from<T, Object>
    Value(const Ref<T>& object) {
        if (object) data_ = Ref<Object>(object);
    }

    static Value null() { return Value(); }
    static Value function(NativeFunction fn);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return data_.index() == 0; }
    bool isBool() const { return data_.index() == 1; }
    bool isInt() const { return data_.index() == 2; }
    bool isFloat() const { return data_.index() == 3; }
    bool isNumber() const { return isInt() || isFloat(); }
    bool isString() const { return data_.index() == 4; }
    bool isArray() const { return data_.index() == 5; }
    bool isRecord() const { return data_.index() == 6; }
    bool isMap() const { return data_.index() == 7; }
    bool isObject() const { return data_.index() == 8; }
    bool isFunction() const { return data_.index() == 9; }
    bool isEnum() const { return data_.index() == 10; }
    bool isClass() const { return data_.index() == 11; }

    // Strict reads: the wrong kind gives false / 0 / "" / null. asFloat also
    // reads an Int (JSON writes whole floats without a fraction).
    // (The number reads are inline: readers of large charts call them per entry.)
    bool asBool() const {
        auto* b = std::get_if<bool>(&data_);
        return b ? *b : false;
    }
    std::int32_t asInt() const {
        auto* i = std::get_if<std::int32_t>(&data_);
        return i ? *i : 0;
    }
    double asFloat() const {
        if (auto* d = std::get_if<double>(&data_)) return *d;
        if (auto* i = std::get_if<std::int32_t>(&data_)) return *i;
        return 0;
    }
    const std::string& asString() const;
    ArrayRef asArray() const;
    RecordRef asRecord() const;
    MapRef asMap() const;
    Ref<Object> asObject() const;
    // The stored handle itself (null for other kinds), for readers that
    // convert it without copying it first.
    const Ref<Object>& objectHandle() const;
    // The held Array, borrowed for as long as this value holds it (null for
    // other kinds): walks over large lists read it without taking a handle.
    const ValueArray* arrayView() const {
        auto* a = std::get_if<ArrayRef>(&data_);
        return a ? a->get() : nullptr;
    }
    template <class T>
    Ref<T> asObject() const {
        return refCast<T>(asObject());
    }
    FunctionRef asFunction() const;
    EnumValue asEnum() const;
    const ClassInfo* asClass() const;

    // Conversions for typed slots: Bool from a number is != 0, from a
    // String is == "true"; Int truncates (saturating) and parses Strings;
    // Float parses Strings; Bool counts as 1 / 0; null as 0.
    bool toBool() const;
    std::int32_t toInt() const;
    double toFloat() const;
    // The text form (Std.string).
    std::string toString() const;

    // Null-safe reads of a Record (or String-keyed Map) field and of an
    // Array entry: anything else, an absent key or a bad index gives null.
    const Value& get(std::string_view key) const;
    const Value& at(std::size_t index) const;
    bool has(std::string_view key) const;
    // Entries of an Array, Record or Map; 0 for anything else.
    std::size_t size() const;

    // Typed reads with defaults, for data files and saves: an absent or null
    // field, or one of another kind, gives the default. Numbers read as
    // either Int or Float (Int truncates).
    bool getBool(std::string_view key, bool fallback = false) const;
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    double getFloat(std::string_view key, double fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    ArrayRef getArray(std::string_view key) const;
    RecordRef getRecord(std::string_view key) const;

    // Game-code equality: numbers by value across Int/Float, strings by
    // content, containers, objects and functions by identity.
    friend bool operator==(const Value& a, const Value& b);

    // Calls a Function value; anything else gives null.
    Value call(std::span<const Value> args = {}) const;

private:
    friend class ValueList;

    // True when destroying the value frees nothing (no handle held).
    bool holdsNothing() const noexcept {
        const std::size_t index = data_.index();
        return index <= 3 || index >= 10;
    }

    template <class T>
    static std::int32_t narrowInteger(T i) {
        if constexpr (sizeof(T) <= 4) {
            return static_cast<std::int32_t>(i);
        } else if constexpr (std::is_signed_v<T>) {
            if (i > INT32_MAX) return INT32_MAX;
            if (i < INT32_MIN) return INT32_MIN;
            return static_cast<std::int32_t>(i);
        } else {
            return i > static_cast<T>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(i);
        }
    }

    // Strings are immutable and shared, which keeps a Value at 24 bytes.
    using Text = Ref<const std::string>;
    using Data = std::variant<std::monostate, bool, std::int32_t, double, Text, ArrayRef, RecordRef, MapRef,
                              Ref<Object>, FunctionRef, EnumValue, const ClassInfo*>;
    template <std::size_t I>
    static constexpr bool kTrivial = std::is_trivially_destructible_v<std::variant_alternative_t<I, Data>>;
    static_assert(kTrivial<0> && kTrivial<1> && kTrivial<2> && kTrivial<3> && kTrivial<10> && kTrivial<11> &&
                      std::variant_size_v<Data> == 12,
                  "holdsNothing() names the alternatives without a destructor");

    // The stored form of a handle: null stays Null.
    template <class R>
    static Data holding(R ref) {
        if (!ref) return Data();
        return Data(std::in_place_type<R>, std::move(ref));
    }

    Data data_;
};
