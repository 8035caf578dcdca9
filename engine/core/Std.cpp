/*
 * Narrows numbers to 32 bits, writes Values as text, reads numbers out of text, and divides
 * integers with the zero and minus-one divisors handled apart. A Value's text is built in one
 * output string that two functions extend in turn: appendText handles the plain kinds and hands
 * containers to appendContainer, which calls back for each entry one level deeper. In the other
 * direction parseFloat only finds where a number ends and leaves its value to parseNumberText,
 * while the decimal path of parseInt finishes in toInt32. Nothing is kept between calls.
 */
#include "core/Std.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/ClassInfo.h"
#include "core/EnumInfo.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"

// The range must be tested before the cast, because casting NaN or an out-of-range double to an
// integer is undefined in C++. NaN needs its own test since it fails both comparisons. For
// example, 3.9 gives 3, -3.9 gives -3 and 1e10 gives 2147483647.
std::int32_t toInt32(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

// Saturates instead of keeping the low 32 bits: 4294967297 gives 2147483647, where a bare cast
// would give 1. parseInt relies on this for long digit runs.
std::int32_t toInt32(std::int64_t x) {
    if (x > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (x < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

namespace Std {
namespace {

// Containers nested deeper than this (or cyclic) print as "...".
constexpr int kMaxTextDepth = 64;

// Plain comparisons keep these tests independent of the locale and well defined for negative char
// values, which the C library's character tests don't accept.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// The -1 for a character that is no hex digit is also what ends the digit loop in parseInt.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Declared ahead because appendText and appendContainer call each other.
void appendText(std::string& out, const Value& value, int depth);

// The depth limit is what ends the recursion for a container that holds itself: such an array
// prints 64 opening brackets, then "...", then 64 closing ones. Entries go down with depth + 1, so
// a new container kind must do the same or a cycle through it would not end.
void appendContainer(std::string& out, const Value& value, int depth) {
    if (depth >= kMaxTextDepth) {
        out += "...";
        return;
    }
    if (ArrayRef array = value.asArray()) {
        out += '[';
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (i) out += ',';
            appendText(out, array->items[i], depth + 1);
        }
        out += ']';
    } else if (RecordRef record = value.asRecord()) {
        out += '{';
        bool first = true;
        for (const auto& [key, field] : record->entries()) {
            out += first ? "" : ", ";
            first = false;
            out += key;
            out += ": ";
            appendText(out, field, depth + 1);
        }
        out += '}';
    } else if (MapRef map = value.asMap()) {
        out += '{';
        bool first = true;
        // Keys take the same route as values, so a key that is itself a container also counts
        // toward the depth limit.
        for (const auto& [key, entry] : map->entries()) {
            out += first ? "" : ", ";
            first = false;
            appendText(out, key, depth + 1);
            out += " => ";
            appendText(out, entry, depth + 1);
        }
        out += '}';
    }
}

// Strings are added without quotes or escapes, so an array holding "a,b" prints the same as one
// holding "a" and "b". The text is meant for display and can't be read back without loss. depth is
// passed on unchanged here; appendContainer does the counting.
void appendText(std::string& out, const Value& value, int depth) {
    switch (value.kind()) {
        case Value::Kind::Null: out += "null"; break;
        case Value::Kind::Bool: out += value.asBool() ? "true" : "false"; break;
        case Value::Kind::Int: out += std::to_string(value.asInt()); break;
        case Value::Kind::Float: out += string(value.asFloat()); break;
        case Value::Kind::String: out += value.asString(); break;
        case Value::Kind::Array:
        case Value::Kind::Record:
        case Value::Kind::Map: appendContainer(out, value, depth); break;
        case Value::Kind::Object: out += value.asObject()->toString(); break;
        case Value::Kind::Function: out += "<function>"; break;
        case Value::Kind::Enum: out += value.asEnum().name(); break;
        case Value::Kind::Class: out += value.asClass()->fullName; break;
    }
}

}  // namespace

std::string string(const Value& value) {
    std::string out;
    appendText(out, value, 0);
    return out;
}

// NaN and the infinities are named by hand because printf spells them differently. Fifteen digits
// hide the usual rounding noise, so 0.1 + 0.2 prints as "0.3". The longest result, with sign,
// point and a three-digit exponent, takes 22 characters and fits the buffer.
std::string string(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

std::optional<std::int32_t> parseInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    // The increment steps over either sign, but only '-' sets the flag. White space is not skipped
    // again afterwards, so "- 5" has no digit where one is expected and gives nullopt.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        std::size_t start = i + 2;
        std::uint64_t bits = 0;
        bool overflow = false;
        std::size_t j = start;
        for (; j < text.size() && hexDigit(text[j]) >= 0; ++j) {
            // Once the value has passed 32 bits the remaining digits are only walked over, so that
            // bits is not shifted any further.
            if (overflow) continue;
            bits = (bits << 4) | static_cast<std::uint64_t>(hexDigit(text[j]));
            if (bits > 0xFFFFFFFFull) overflow = true;
        }
        // A bare "0x" counts as no number, although its leading zero alone would parse as decimal.
        if (j == start) return std::nullopt;
        // Hex text is taken as a 32-bit pattern, not as a saturating number: "0xFFFFFFFF" gives
        // -1, and anything longer than 32 significant bits gives that same pattern. Negating the
        // unsigned word avoids signed overflow, so "-0x10" gives -16 and "-0x80000000" gives the
        // minimum.
        std::uint32_t word = overflow ? 0xFFFFFFFFu : static_cast<std::uint32_t>(bits);
        std::int32_t result = static_cast<std::int32_t>(word);
        return negative ? static_cast<std::int32_t>(0u - word) : result;
    }

    std::size_t start = i;
    std::int64_t magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        // Digits stop counting once magnitude passes 2^40. That is far beyond the 32-bit range, so
        // toInt32 saturates either way, and one more multiplication by ten from there still fits
        // in 64 bits.
        if (magnitude <= (std::int64_t{1} << 40)) magnitude = magnitude * 10 + (text[i] - '0');
    }
    if (i == start) return std::nullopt;
    return toInt32(negative ? -magnitude : magnitude);
}

double parseFloat(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    std::size_t begin = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits on both sides of the point share one count, so ".5" and "5." are numbers while "." or
    // a lone sign gives NaN.
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return std::numeric_limits<double>::quiet_NaN();
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t expStart = j;
        while (j < text.size() && isDigit(text[j])) ++j;
        // The exponent joins the number only when it has a digit. "2e3x" is read as 2e3, but "2em"
        // and "2e+" are read as 2.
        if (j > expStart) end = j;
    }
    return parseNumberText(text.substr(begin, end - begin));
}

double parseNumberText(std::string_view number) {
    bool negative = !number.empty() && number[0] == '-';
    // from_chars rejects a leading '+', so the sign is taken off here and applied at the end. This
    // also lets "-0" give negative zero.
    if (!number.empty() && (number[0] == '+' || number[0] == '-')) number.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Beyond the double range: overflow gives infinity, underflow zero.
        std::size_t e = number.find_first_of("eE");
        // On a range error from_chars stores no result, so the exponent's sign chooses the value:
        // "1e-400" gives 0 and "1e400" gives infinity.
        bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return negative ? -value : value;
}

std::int32_t imod(std::int32_t a, std::int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return 0;  // INT32_MIN % -1 would trap
    return a % b;
}

double fmod(double a, double b) { return std::fmod(a, b); }

std::int32_t idiv(std::int32_t a, std::int32_t b) {
    if (b == 0) return 0;
    // The quotient of the minimum and -1 is 2147483648, one more than the type can hold, so it
    // saturates to 2147483647. Other dividends are simply negated.
    if (b == -1) return a == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -a;
    return a / b;
}

}  // namespace Std
