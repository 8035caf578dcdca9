/*
 * Builds JSON values in memory and turns them into text. The builders tag a value with its kind,
 * and the recursive writer uses that tag to pick which stored field to print, passing a depth that
 * grows by one per nested level. Pretty and compact output share this writer and differ in a flag
 * and in the closing newline. String values and object keys go through the same quoting.
 */
#include "Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace contentgen {

Json Json::array(std::initializer_list<Json> items) {
    Json json;
    json.kind_ = Kind::Array;
    json.items_.assign(items.begin(), items.end());
    return json;
}

Json Json::object() {
    Json json;
    json.kind_ = Kind::Object;
    return json;
}

Json Json::pair(double a, double b) { return array({Json(a), Json(b)}); }

Json Json::rgb(int r, int g, int b) { return array({Json(r), Json(g), Json(b)}); }

Json& Json::set(const std::string& key, Json value) {
    // A default-constructed null turns into an object at its first set, so calling object()
    // beforehand matters only when the result may stay empty and must print as {}.
    kind_ = Kind::Object;
    // A linear search keeps keys unique and in place: setting a, b and then a again leaves the
    // order a, b with the new value for a.
    for (auto& member : members_) {
        if (member.first == key) {
            member.second = std::move(value);
            return *this;
        }
    }
    members_.emplace_back(key, std::move(value));
    return *this;
}

Json& Json::push(Json value) {
    kind_ = Kind::Array;
    items_.push_back(std::move(value));
    return *this;
}

std::string jsonQuote(const std::string& text) {
    std::string out = "\"";
    // Read as unsigned, the bytes of UTF-8 text above 0x7F count as large values and pass through
    // unchanged. As signed chars they would be negative and fall into the control-character
    // branch.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

namespace {
std::string formatNumber(double value) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) return "0";
    // Whole numbers print without a fraction so charts read like the editor's.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<int64_t>(value));
    }
    char buffer[64];
    // Gives the shortest digits that read back as the same double, whatever the locale. It writes
    // no terminating zero, so the string has to end at result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth), '\t'); }
}  // namespace

void Json::write(std::string& out, int depth, bool pretty) const {
    switch (kind_) {
        case Kind::Null: out += "null"; return;
        case Kind::Bool: out += bool_ ? "true" : "false"; return;
        case Kind::Integer: out += std::to_string(integer_); return;
        case Kind::Number: out += formatNumber(number_); return;
        case Kind::String: out += jsonQuote(string_); return;
        case Kind::Array: {
            // Arrays of scalars stay on one line (note rows, positions, colours).
            bool flat = true;
            for (const auto& item : items_) {
                if (item.kind_ == Kind::Array || item.kind_ == Kind::Object) flat = false;
            }
            if (items_.empty()) { out += "[]"; return; }
            out += '[';
            for (size_t i = 0; i < items_.size(); ++i) {
                // A separator followed by a line break gets no space, which avoids trailing
                // blanks; on a single line it is a comma and a space.
                if (i) out += flat || !pretty ? ", " : ",";
                if (pretty && !flat) { out += '\n'; indent(out, depth + 1); }
                items_[i].write(out, depth + 1, pretty);
            }
            if (pretty && !flat) { out += '\n'; indent(out, depth); }
            out += ']';
            return;
        }
        case Kind::Object: {
            if (members_.empty()) { out += "{}"; return; }
            out += '{';
            for (size_t i = 0; i < members_.size(); ++i) {
                if (i) out += pretty ? "," : ", ";
                if (pretty) { out += '\n'; indent(out, depth + 1); }
                out += jsonQuote(members_[i].first);
                out += ": ";
                members_[i].second.write(out, depth + 1, pretty);
            }
            if (pretty) { out += '\n'; indent(out, depth); }
            out += '}';
            return;
        }
    }
}

std::string Json::dump() const {
    std::string out;
    write(out, 0, true);
    out += '\n';
    return out;
}

std::string Json::dumpCompact() const {
    std::string out;
    write(out, 0, false);
    return out;
}

}  // namespace contentgen
