/*
 * Implements the reads, conversions, lookups and equality of the dynamic value on top of its
 * variant. Strict reads test the held alternative and fall back to a neutral default; the keyed
 * typed reads go through get() and then check the kind they found. Lookups return references, so a
 * miss yields a shared static null instead of a temporary. The switches on data_.index() rely on
 * the order of the alternatives in Data, which Kind has to match as well.
 */
#include "core/Value.h"

#include "core/ClassInfo.h"
#include "core/EnumInfo.h"
#include "core/Std.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"

namespace {

const Value& nullValue() {
    static const Value none;
    return none;
}

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

std::string_view EnumValue::name() const {
    if (!type || index < 0 || index >= type->count()) return {};
    return type->names[static_cast<std::size_t>(index)];
}

// A null pointer leaves data_ at its first alternative, so the value is Null and not a Class that
// holds nullptr.
Value::Value(const ClassInfo* c) {
    if (c) data_ = c;
}

// An empty std::function becomes null, so calling the result gives null instead of throwing
// std::bad_function_call.
Value Value::function(NativeFunction fn) {
    if (!fn) return Value();
    return Value(FunctionRef(makeRef<const NativeFunction>(std::move(fn))));
}

const std::string& Value::asString() const {
    auto* s = std::get_if<Text>(&data_);
    return s ? **s : emptyText();
}

ArrayRef Value::asArray() const {
    auto* a = std::get_if<ArrayRef>(&data_);
    return a ? *a : nullptr;
}

RecordRef Value::asRecord() const {
    auto* r = std::get_if<RecordRef>(&data_);
    return r ? *r : nullptr;
}

MapRef Value::asMap() const {
    auto* m = std::get_if<MapRef>(&data_);
    return m ? *m : nullptr;
}

Ref<Object> Value::asObject() const { return objectHandle(); }

const Ref<Object>& Value::objectHandle() const {
    static const Ref<Object> none;
    auto* o = std::get_if<Ref<Object>>(&data_);
    return o ? *o : none;
}

FunctionRef Value::asFunction() const {
    auto* f = std::get_if<FunctionRef>(&data_);
    return f ? *f : nullptr;
}

EnumValue Value::asEnum() const {
    auto* e = std::get_if<EnumValue>(&data_);
    return e ? *e : EnumValue{};
}

const ClassInfo* Value::asClass() const {
    auto* c = std::get_if<const ClassInfo*>(&data_);
    return c ? *c : nullptr;
}

bool Value::toBool() const {
    // The cases are variant indexes: 1 Bool, 2 Int, 3 Float, 4 String. NaN differs from 0 and so
    // gives true; of the texts only the exact "true" does, not "True" or "1".
    switch (data_.index()) {
        case 1: return std::get<bool>(data_);
        case 2: return std::get<std::int32_t>(data_) != 0;
        case 3: return std::get<double>(data_) != 0;
        case 4: return *std::get<Text>(data_) == "true";
        default: return false;
    }
}

std::int32_t Value::toInt() const {
    switch (data_.index()) {
        case 1: return std::get<bool>(data_) ? 1 : 0;
        case 2: return std::get<std::int32_t>(data_);
        case 3: return toInt32(std::get<double>(data_));
        case 4: return Std::parseInt(*std::get<Text>(data_)).value_or(0);
        default: return 0;
    }
}

double Value::toFloat() const {
    switch (data_.index()) {
        case 1: return std::get<bool>(data_) ? 1 : 0;
        case 2: return std::get<std::int32_t>(data_);
        case 3: return std::get<double>(data_);
        case 4: return Std::parseFloat(*std::get<Text>(data_));
        default: return 0;
    }
}

std::string Value::toString() const { return Std::string(*this); }

const Value& Value::get(std::string_view key) const {
    if (auto* r = std::get_if<RecordRef>(&data_)) return (*r)->get(key);
    // The text becomes a String key, so an entry stored under the Int key 1 is not found by
    // get("1").
    if (auto* m = std::get_if<MapRef>(&data_)) return (*m)->get(Value(key));
    return nullValue();
}

const Value& Value::at(std::size_t index) const {
    if (auto* a = std::get_if<ArrayRef>(&data_)) return (*a)->at(index);
    return nullValue();
}

bool Value::has(std::string_view key) const {
    if (auto* r = std::get_if<RecordRef>(&data_)) return (*r)->has(key);
    if (auto* m = std::get_if<MapRef>(&data_)) return (*m)->has(Value(key));
    return false;
}

std::size_t Value::size() const {
    if (auto* a = std::get_if<ArrayRef>(&data_)) return (*a)->size();
    if (auto* r = std::get_if<RecordRef>(&data_)) return (*r)->size();
    if (auto* m = std::get_if<MapRef>(&data_)) return (*m)->size();
    return 0;
}

bool Value::getBool(std::string_view key, bool fallback) const {
    const Value& v = get(key);
    return v.isBool() ? v.asBool() : fallback;
}

std::int32_t Value::getInt(std::string_view key, std::int32_t fallback) const {
    const Value& v = get(key);
    // Only Int and Float pass: a field that holds the String "5" gives the fallback, although
    // toInt() alone would parse it.
    return v.isNumber() ? v.toInt() : fallback;
}

double Value::getFloat(std::string_view key, double fallback) const {
    const Value& v = get(key);
    return v.isNumber() ? v.asFloat() : fallback;
}

std::string Value::getString(std::string_view key, std::string_view fallback) const {
    const Value& v = get(key);
    return v.isString() ? v.asString() : std::string(fallback);
}

ArrayRef Value::getArray(std::string_view key) const { return get(key).asArray(); }

RecordRef Value::getRecord(std::string_view key) const { return get(key).asRecord(); }

bool operator==(const Value& a, const Value& b) {
    // Numbers come before the kind check so that Int 1 equals Float 1.0. Two Ints compare
    // directly; a mixed pair compares as doubles, which hold every 32-bit Int exactly.
    if (a.isNumber() && b.isNumber()) {
        if (a.isInt() && b.isInt()) return a.asInt() == b.asInt();
        return a.asFloat() == b.asFloat();
    }
    Value::Kind ka = a.kind();
    if (ka != b.kind()) return false;
    switch (ka) {
        case Value::Kind::Null: return true;
        case Value::Kind::String: return a.asString() == b.asString();
        case Value::Kind::Object: return a.asObject() == b.asObject();
        // Both sides have the same kind here, so the variant compares like with like: handles by
        // address, enum values by type and index.
        default: return a.data_ == b.data_;
    }
}

Value Value::call(std::span<const Value> args) const {
    // The local handle keeps the function alive for the whole call, even if the call overwrites
    // this value.
    FunctionRef fn = asFunction();
    return fn ? (*fn)(args) : Value();
}
