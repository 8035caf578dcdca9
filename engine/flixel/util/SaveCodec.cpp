/*
 * Turns a value tree into JSON text and turns parsed JSON back into values. encode() runs one
 * recursive pass of write(), which appends to a single string and raises a shared dropped count
 * when it meets something it cannot store. decode() works on JSON that is already parsed:
 * convert() rebuilds the containers and uses isTaggedMap() to tell a stored Map from a plain
 * Record. Both directions share MAP_TAG and the depth limit, so the two must change together.
 */
#include "flixel/util/SaveCodec.h"

#include <charconv>
#include <cmath>

#include "core/Json.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"

namespace SaveCodec {

namespace {

// Deeper nesting (or a container that holds itself) is cut off here.
constexpr int MAX_DEPTH = 256;
constexpr const char* MAP_TAG = "$map";

// Containers ask this before writing a child, so that each can choose between leaving it out and
// writing null.
bool storable(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Object:
        case Value::Kind::Function:
        case Value::Kind::Class:
        case Value::Kind::Enum: return false;
        default: return true;
    }
}

void writeFloat(double d, std::string& out) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double:
    // 3.0 gives "3" and becomes "3.0" below, while 1e30 gives "1e+30" and stays.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    out += text;
}

void writeString(const std::string& s, std::string& out) { out += Json::stringify(Value(s)); }

void write(const Value& v, std::string& out, int depth, int& dropped) {
    // The root has depth 0, so a value at depth 256 is still written and one at 257 becomes null.
    if (depth > MAX_DEPTH) {
        ++dropped;
        out += "null";
        return;
    }
    switch (v.kind()) {
        case Value::Kind::Null: out += "null"; return;
        case Value::Kind::Bool: out += v.asBool() ? "true" : "false"; return;
        case Value::Kind::Int: out += std::to_string(v.asInt()); return;
        case Value::Kind::Float: writeFloat(v.asFloat(), out); return;
        case Value::Kind::String: writeString(v.asString(), out); return;
        case Value::Kind::Array: {
            out += '[';
            bool first = true;
            for (const Value& item : *v.asArray()) {
                if (!first) out += ',';
                first = false;
                if (storable(item)) {
                    write(item, out, depth + 1, dropped);
                } else {
                    ++dropped;
                    out += "null";  // keeps the positions of the entries after it
                }
            }
            out += ']';
            return;
        }
        case Value::Kind::Record: {
            out += '{';
            bool first = true;
            for (const auto& [key, field] : v.asRecord()->entries()) {
                // Tested before the comma is written: with a function first and b = 1 second, the
                // result is {"b":1} without a stray comma.
                if (!storable(field)) {
                    ++dropped;
                    continue;
                }
                if (!first) out += ',';
                first = false;
                writeString(key, out);
                out += ':';
                write(field, out, depth + 1, dropped);
            }
            out += '}';
            return;
        }
        case Value::Kind::Map: {
            out += "{\"";
            out += MAP_TAG;
            out += "\":[";
            bool first = true;
            for (const auto& [key, entry] : v.asMap()->entries()) {
                // A pair needs both halves, so an unstorable key or entry drops the whole pair and
                // counts once. Keys are written as values, which keeps an Int key 1 apart from a
                // String key "1".
                if (!storable(entry) || !storable(key)) {
                    ++dropped;
                    continue;
                }
                if (!first) out += ',';
                first = false;
                out += '[';
                write(key, out, depth + 1, dropped);
                out += ',';
                write(entry, out, depth + 1, dropped);
                out += ']';
            }
            out += "]}";
            return;
        }
        default:
            ++dropped;
            out += "null";
            return;
    }
}

bool isTaggedMap(const ValueRecord& record) {
    // A Record that merely has a field of this name stays a Record unless its whole shape fits; an
    // empty list fits, so an empty Map survives.
    if (record.size() != 1 || !record.has(MAP_TAG)) return false;
    const Value& pairs = record.get(MAP_TAG);
    if (!pairs.isArray()) return false;
    for (const Value& pair : *pairs.asArray())
        if (!pair.isArray() || pair.asArray()->size() != 2) return false;
    return true;
}

Value convert(const Value& v, int depth) {
    if (depth > MAX_DEPTH) return Value();
    if (v.isArray()) {
        auto out = ValueArray::make();
        for (const Value& item : *v.asArray()) out->push(convert(item, depth + 1));
        return out;
    }
    if (v.isRecord()) {
        RecordRef record = v.asRecord();
        if (isTaggedMap(*record)) {
            auto map = ValueMap::make();
            for (const Value& pair : *record->get(MAP_TAG).asArray())
                map->set(convert(pair.at(0), depth + 1), convert(pair.at(1), depth + 1));
            return map;
        }
        auto out = ValueRecord::make();
        for (const auto& [key, field] : record->entries()) out->set(key, convert(field, depth + 1));
        return out;
    }
    return v;
}

}  // namespace

Encoded encode(const Value& value) {
    Encoded encoded;
    write(value, encoded.text, 0, encoded.dropped);
    return encoded;
}

Value decode(const Value& parsed) { return convert(parsed, 0); }

}  // namespace SaveCodec
