// A small ordered JSON value for writing data files: keys keep the order they
// were set in, so every generated file is byte-for-byte stable.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace contentgen {

class Json {
public:
    enum class Kind { Null, Bool, Integer, Number, String, Array, Object };

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool value) : kind_(Kind::Bool), bool_(value) {}
    Json(int value) : kind_(Kind::Integer), integer_(value) {}
    Json(int64_t value) : kind_(Kind::Integer), integer_(value) {}
    Json(double value) : kind_(Kind::Number), number_(value) {}
    Json(const char* value) : kind_(Kind::String), string_(value) {}
    Json(std::string value) : kind_(Kind::String), string_(std::move(value)) {}

    static Json array(std::initializer_list<Json> items = {});
    static Json object();
    // [a, b] of numbers, the shape of positions and offsets.
    static Json pair(double a, double b);
    static Json rgb(int r, int g, int b);

    // Object: sets (or replaces) a key, keeping first-set order. Returns *this.
    Json& set(const std::string& key, Json value);
    // Array: appends. Returns *this.
    Json& push(Json value);

    Kind kind() const { return kind_; }
    size_t size() const { return kind_ == Kind::Object ? members_.size() : items_.size(); }

    // Tab-indented like the game's editors, "\n" line ends, final newline.
    std::string dump() const;
    // Single line (for compact files and tests).
    std::string dumpCompact() const;

private:
    void write(std::string& out, int depth, bool pretty) const;

    Kind kind_ = Kind::Null;
    bool bool_ = false;
    int64_t integer_ = 0;
    double number_ = 0;
    std::string string_;
    std::vector<Json> items_;
    std::vector<std::pair<std::string, Json>> members_;
};

std::string jsonQuote(const std::string& text);

}  // namespace contentgen
