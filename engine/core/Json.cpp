#include "core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/Std.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"

namespace Json {
namespace {

// ---- Reader ---------------------------------------------------------------

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text), arrayItems_(maxDepth + 2), recordFields_(maxDepth + 2) {}

    Result run() {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        Result result;
        skipSpace();
        if (!readValue(result.value, 0)) {
            result.value = Value();
            result.error = error_;
            return result;
        }
        skipSpace();
        if (pos_ < text_.size()) {
            fail("Unexpected text after the value");
            result.value = Value();
            result.error = error_;
        }
        return result;
    }

private:
    bool fail(std::string message) {
        if (error_.message.empty()) {
            error_.message = std::move(message);
            error_.line = 1;
            std::size_t lineStart = 0;
            for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
                if (text_[i] == '\n') {
                    ++error_.line;
                    lineStart = i + 1;
                }
            }
            error_.column = static_cast<int>(pos_ - lineStart) + 1;
        }
        return false;
    }

    bool failUnexpected() {
        if (pos_ >= text_.size()) return fail("Unexpected end of text");
        char c = text_[pos_];
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return fail("Unexpected character");
        return fail(std::string("Unexpected character '") + c + "'");
    }

    void skipSpace() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            ++pos_;
        }
    }

    bool readValue(Value& out, int depth) {
        if (pos_ >= text_.size()) return failUnexpected();
        switch (text_[pos_]) {
            case '{': return readObject(out, depth + 1);
            case '[': return readArray(out, depth + 1);
            case '"': {
                std::string s;
                if (!readString(s)) return false;
                out = Value(std::move(s));
                return true;
            }
            case 't': return readWord("true", Value(true), out);
            case 'f': return readWord("false", Value(false), out);
            case 'n': return readWord("null", Value(), out);
            default: return readNumber(out);
        }
    }

    bool readWord(std::string_view word, Value value, Value& out) {
        if (text_.substr(pos_, word.size()) != word) return failUnexpected();
        pos_ += word.size();
        out = std::move(value);
        return true;
    }

    bool readObject(Value& out, int depth) {
        if (depth > maxDepth) return fail("Nesting too deep");
        ++pos_;  // '{'
        // Fields gather in this depth's scratch list, then move into a
        // record of the exact size.
        auto& fields = recordFields_[static_cast<std::size_t>(depth)];
        fields.clear();
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            out = Value(ValueRecord::make());
            return true;
        }
        while (true) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '"') return failUnexpected();
            std::string key;
            if (!readString(key)) return false;
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != ':') return failUnexpected();
            ++pos_;
            skipSpace();
            // Read straight into the list's new slot (no extra move).
            fields.emplace_back(std::move(key), Value());
            if (!readValue(fields.back().second, depth)) return false;
            skipSpace();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                out = Value(ValueRecord::fromEntries(fields));
                fields.clear();
                return true;
            }
            return failUnexpected();
        }
    }

    bool readArray(Value& out, int depth) {
        if (depth > maxDepth) return fail("Nesting too deep");
        ++pos_;  // '['
        auto& items = arrayItems_[static_cast<std::size_t>(depth)];
        items.clear();
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            out = Value(ValueArray::make());
            return true;
        }
        while (true) {
            skipSpace();
            items.emplace_back();
            if (!readValue(items.back(), depth)) return false;
            skipSpace();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                out = Value(ValueArray::make(
                    std::vector<Value>(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()))));
                items.clear();
                return true;
            }
            return failUnexpected();
        }
    }

    bool readHex4(std::uint32_t& out) {
        if (pos_ + 4 > text_.size()) return fail("Invalid \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[pos_ + i];
            int digit = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
            if (digit < 0) return fail("Invalid \\u escape");
            out = (out << 4) | static_cast<std::uint32_t>(digit);
        }
        pos_ += 4;
        return true;
    }

    // Reads a quoted string; raw bytes pass through as they stand.
    bool readString(std::string& out) {
        ++pos_;  // opening quote
        while (true) {
            std::size_t start = pos_;
            while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\\') ++pos_;
            out.append(text_.data() + start, pos_ - start);
            if (pos_ >= text_.size()) return fail("Unterminated string");
            if (text_[pos_] == '"') {
                ++pos_;
                return true;
            }
            ++pos_;  // backslash
            if (pos_ >= text_.size()) return fail("Unterminated string");
            char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t cp = 0;
                    if (!readHex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
                        std::size_t save = pos_;
                        pos_ += 2;
                        std::uint32_t low = 0;
                        if (readHex4(low) && low >= 0xDC00 && low <= 0xDFFF) {
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            if (!error_.message.empty()) return false;
                            pos_ = save;
                            cp = 0xFFFD;
                        }
                    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                        cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
                    }
                    out += StringTools::fromCodePoint(cp);
                    break;
                }
                default: --pos_; return fail("Invalid escape");
            }
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool readNumber(Value& out) {
        std::size_t start = pos_;
        bool negative = false;
        if (text_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        if (pos_ >= text_.size() || !isDigit(text_[pos_])) {
            pos_ = start;
            return failUnexpected();
        }
        std::size_t digitsStart = pos_;
        if (text_[pos_] == '0') {
            ++pos_;
            if (pos_ < text_.size() && isDigit(text_[pos_])) return fail("Invalid number");
        } else {
            while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
        }
        std::size_t intDigits = pos_ - digitsStart;
        bool isFloat = false;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            isFloat = true;
            ++pos_;
            if (pos_ >= text_.size() || !isDigit(text_[pos_])) return fail("Invalid number");
            while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            isFloat = true;
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (pos_ >= text_.size() || !isDigit(text_[pos_])) return fail("Invalid number");
            while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
        }
        if (!isFloat && intDigits <= 10) {
            std::int64_t magnitude = 0;
            for (std::size_t i = digitsStart; i < pos_; ++i) magnitude = magnitude * 10 + (text_[i] - '0');
            std::int64_t value = negative ? -magnitude : magnitude;
            if (value >= INT32_MIN && value <= INT32_MAX) {
                out = Value(static_cast<std::int32_t>(value));
                return true;
            }
        }
        out = Value(Std::parseNumberText(text_.substr(start, pos_ - start)));
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    ParseError error_;
    // Reusable per-depth lists, so each container is allocated once at its size.
    std::vector<std::vector<Value>> arrayItems_;
    std::vector<std::vector<ValueRecord::Entry>> recordFields_;
};

// ---- Writer ---------------------------------------------------------------

class Writer {
public:
    explicit Writer(std::string_view indent) : indent_(indent) {}

    std::string run(const Value& value) {
        write(value, 0);
        return std::move(out_);
    }

private:
    void newline(int depth) {
        if (indent_.empty()) return;
        out_ += '\n';
        for (int i = 0; i < depth; ++i) out_ += indent_;
    }

    void writeString(std::string_view s) {
        out_ += '"';
        for (char c : s) {
            switch (c) {
                case '"': out_ += "\\\""; break;
                case '\\': out_ += "\\\\"; break;
                case '\n': out_ += "\\n"; break;
                case '\r': out_ += "\\r"; break;
                case '\t': out_ += "\\t"; break;
                case '\b': out_ += "\\b"; break;
                case '\f': out_ += "\\f"; break;
                default:
                    if (static_cast<unsigned char>(c) < 0x20) {
                        static const char* hex = "0123456789abcdef";
                        out_ += "\\u00";
                        out_ += hex[(c >> 4) & 0xF];
                        out_ += hex[c & 0xF];
                    } else {
                        out_ += c;
                    }
            }
        }
        out_ += '"';
    }

    void writeFloat(double d) {
        if (!std::isfinite(d)) {
            out_ += "null";
            return;
        }
        char buffer[40];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, d);
        if (error != std::errc()) {
            out_ += "null";
            return;
        }
        out_.append(buffer, end);
    }

    void refuse(const char* what) {
        out_ += "null";
        if (!traced_) {
            traced_ = true;
            Log::engine(std::string("Json: ") + what + " written as null");
        }
    }

    template <class Entries, class WriteKey>
    void writeObject(const Entries& entries, int depth, WriteKey writeKey) {
        if (entries.empty()) {
            out_ += "{}";
            return;
        }
        out_ += '{';
        bool first = true;
        for (const auto& [key, field] : entries) {
            if (!first) out_ += ',';
            first = false;
            newline(depth + 1);
            writeKey(key);
            out_ += indent_.empty() ? ":" : ": ";
            write(field, depth + 1);
        }
        newline(depth);
        out_ += '}';
    }

    void write(const Value& value, int depth) {
        if (depth > maxDepth) {
            refuse("a value nested too deep (or cyclic)");
            return;
        }
        switch (value.kind()) {
            case Value::Kind::Null: out_ += "null"; break;
            case Value::Kind::Bool: out_ += value.asBool() ? "true" : "false"; break;
            case Value::Kind::Int: out_ += std::to_string(value.asInt()); break;
            case Value::Kind::Float: writeFloat(value.asFloat()); break;
            case Value::Kind::String: writeString(value.asString()); break;
            case Value::Kind::Enum: writeString(value.asEnum().name()); break;
            case Value::Kind::Array: {
                const auto& items = value.asArray()->items;
                if (items.empty()) {
                    out_ += "[]";
                    break;
                }
                out_ += '[';
                for (std::size_t i = 0; i < items.size(); ++i) {
                    if (i) out_ += ',';
                    newline(depth + 1);
                    write(items[i], depth + 1);
                }
                newline(depth);
                out_ += ']';
                break;
            }
            case Value::Kind::Record:
                writeObject(value.asRecord()->entries(), depth, [this](const std::string& k) { writeString(k); });
                break;
            case Value::Kind::Map:
                writeObject(value.asMap()->entries(), depth,
                            [this](const Value& k) { writeString(Std::string(k)); });
                break;
            case Value::Kind::Object: refuse("an object"); break;
            case Value::Kind::Function: refuse("a function"); break;
            case Value::Kind::Class: refuse("a class"); break;
        }
    }

    std::string_view indent_;
    std::string out_;
    bool traced_ = false;
};

}  // namespace

std::string ParseError::describe() const {
    return message + " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

Result parse(std::string_view text) { return Reader(text).run(); }

Value parseOrNull(std::string_view text, std::string_view what) {
    Result result = parse(text);
    if (result.ok()) return std::move(result.value);
    std::string line = "Json: ";
    if (!what.empty()) {
        line += what;
        line += ": ";
    }
    line += result.error->describe();
    Log::engine(line);
    return Value();
}

std::string stringify(const Value& value, std::string_view indent) { return Writer(indent).run(value); }

}  // namespace Json
