#include "core/Json.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/Std.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "core/ValueArena.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"

namespace Json {
namespace {

// ---- Reader ---------------------------------------------------------------

// Exact powers of ten: every one up to 1e22 is a double without rounding.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
// Lists up to this size may be read straight into their final storage.
constexpr std::uint32_t kMaxGuessedListSize = 16;
constexpr std::uint64_t kMaxExactMantissa = std::uint64_t{1} << 53;
// 19 decimal digits always fit in 64 bits.
constexpr std::size_t kMaxMantissaDigits = 19;
// The quick paths read up to this far past a token's start without checking
// for the end of the text (they give up on anything longer): a sign, 19
// digits, the point and the byte after the last digit fit well within it.
constexpr std::ptrdiff_t kQuickMargin = 64;
static_assert(kQuickMargin > 1 + kMaxMantissaDigits + 1 + 1);
// The quick float form below needs each operation rounded once, to double.
static_assert(FLT_EVAL_METHOD == 0, "the quick number form needs plain double arithmetic");

// Where a read value goes: each constructs the Value in its final place.
struct ResultSink {
    Value* out;
    template <class T>
    void operator()(T&& v) const {
        *out = Value(std::forward<T>(v));
    }
};
template <class List>
struct ItemSink {
    List* items;
    template <class T>
    void operator()(T&& v) const {
        items->emplace_back(std::forward<T>(v));
    }
};

class Reader {
public:
    // The containers of a document take a few times its text (records and
    // lists of 16-byte values, their control blocks).
    explicit Reader(std::string_view text) : text_(text), arena_(text.size() * 4) {
        // Reserved up front: frames hold references to their own depth's list
        // while deeper frames add theirs, so the outer lists never move.
        arrayItems_.reserve(maxDepth + 2);
    }

    Result run() {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        Result result;
        skipSpace();
        if (!readValue(0, ResultSink{&result.value})) {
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

    [[gnu::always_inline]] bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // Inline check first: compact text mostly has no blank to skip.
    [[gnu::always_inline]] void skipSpace() {
        if (pos_ < text_.size() && isSpace(text_[pos_]))
            pos_ = static_cast<std::size_t>(skipBlankRun(text_.data() + pos_, text_.data() + text_.size()) - text_.data());
    }

    // Reads one value and hands what builds it to `emit`, one of the sinks.
    template <class Emit>
    bool readValue(int depth, Emit emit) {
        if (pos_ >= text_.size()) return failUnexpected();
        switch (text_[pos_]) {
            case '{': return readObject(depth + 1, emit);
            case '[': return readArray(depth + 1, emit);
            case '"': {
                std::string s;
                if (!readString(s)) return false;
                emit(std::move(s));
                return true;
            }
            case 't': return readWord("true", emit, true);
            case 'f': return readWord("false", emit, false);
            case 'n': return readWord("null", emit, nullptr);
            default: return readNumber(emit);
        }
    }

    template <class Emit, class T>
    bool readWord(std::string_view word, Emit& emit, T value) {
        if (text_.substr(pos_, word.size()) != word) return failUnexpected();
        pos_ += word.size();
        emit(value);
        return true;
    }

    template <class Emit>
    bool readObject(int depth, Emit& emit) {
        if (depth > maxDepth) return fail("Nesting too deep");
        ++pos_;  // '{'
        skipSpace();
        if (at('}')) {
            ++pos_;
            emit(ValueRecord::fromEntries(std::vector<ValueRecord::Entry>(), &arena_));
            return true;
        }
        // Fields are read in place into the list the record takes over,
        // sized like the last record read at this depth (sibling records
        // tend to share their fields).
        auto& guess = lastRecordSize_[static_cast<std::size_t>(depth)];
        std::vector<ValueRecord::Entry> fields;
        fields.reserve(guess > 0 && guess <= kMaxGuessedListSize ? guess : 4);
        while (true) {
            skipSpace();
            if (!at('"')) return failUnexpected();
            ValueRecord::Entry& field = fields.emplace_back();
            if (!readString(field.first)) return false;
            skipSpace();
            if (!at(':')) return failUnexpected();
            ++pos_;
            skipSpace();
            if (!readValue(depth, ResultSink{&field.second})) return false;
            skipSpace();
            if (at(',')) {
                ++pos_;
                continue;
            }
            if (at('}')) {
                ++pos_;
                guess = static_cast<std::uint32_t>(std::min<std::size_t>(fields.size(), UINT32_MAX));
                emit(ValueRecord::fromEntries(std::move(fields), &arena_));
                return true;
            }
            return failUnexpected();
        }
    }

    // Inline into the list reader too: the notes of a chart are lists of lists.
    template <class Emit>
    [[gnu::always_inline]] bool readArray(int depth, Emit& emit) {
        if (depth > maxDepth) return fail("Nesting too deep");
        ++pos_;  // '['
        skipSpace();
        if (at(']')) {
            ++pos_;
            emit(ValueArray::withCapacity(0, &arena_));
            return true;
        }
        // Sibling lists tend to share one size (chart notes): a list whose
        // predecessor at this depth was short is read straight into an Array
        // with room for that many entries in its own piece of the arena, then
        // fitted to what it holds. Any other gathers in this depth's scratch
        // list, then moves into an Array of its exact size.
        auto& guess = lastListSize_[static_cast<std::size_t>(depth)];
        if (guess > 0 && guess <= kMaxGuessedListSize) {
            ArrayRef array = ValueArray::withCapacity(guess, &arena_);
            if (!readItems(depth, array->items)) return false;
            // One handle all the way into the parent (no temporaries to release).
            const std::size_t read = array->items.size();
            if (read != guess) array = ValueArray::fitted(std::move(array), &arena_);
            guess = static_cast<std::uint32_t>(std::min<std::size_t>(read, UINT32_MAX));
            emit(std::move(array));
            return true;
        }
        auto& items = scratch(arrayItems_, depth);
        if (!readItems(depth, items)) return false;
        guess = static_cast<std::uint32_t>(std::min<std::size_t>(items.size(), UINT32_MAX));
        emit(ValueArray::moving(items, &arena_));
        items.clear();
        return true;
    }

    // Reads the entries of a list up to and past its ']'. The cursor stays
    // in a local between entries (numbers, most entries of a chart, are
    // read here without the general dispatch), so the walk does not go
    // through the member for every token.
    template <class List>
    bool readItems(int depth, List& items) {
        ItemSink<List> sink{&items};
        const char* const data = text_.data();
        const char* const end = data + text_.size();
        const char* p = data + pos_;
        while (true) {
            p = skipBlanks(p, end);
            if (p < end && (isDigit(*p) || *p == '-')) {
                p = end - p >= kQuickMargin ? scanNumberQuick(p, sink) : scanNumber(p, sink);
                if (!p) return false;
            } else if (p < end && *p == '[') {
                pos_ = static_cast<std::size_t>(p - data);
                if (!readArray(depth + 1, sink)) return false;
                p = data + pos_;
            } else {
                pos_ = static_cast<std::size_t>(p - data);
                if (!readValue(depth, sink)) return false;
                p = data + pos_;
            }
            p = skipBlanks(p, end);
            if (p < end && *p == ',') {
                ++p;
                continue;
            }
            pos_ = static_cast<std::size_t>(p - data);
            if (p < end && *p == ']') {
                ++pos_;
                return true;
            }
            return failUnexpected();
        }
    }

    [[gnu::always_inline]] static const char* skipBlanks(const char* p, const char* end) {
        // Most gaps are empty (compact text).
        if (p < end && !isSpace(*p)) return p;
        // Most others are a line break and a few tabs (the editors' layout).
        if (end - p >= 16 && *p == '\n') {
            const std::uint64_t notTabs = loadEightBytes(p + 1) ^ 0x0909090909090909u;
            if (notTabs != 0) {
                const char* next = p + 1 + firstNonZeroByte(notTabs);
                if (!isSpace(*next)) return next;
            }
        }
        return skipBlankRun(p, end);
    }

    // The eight bytes at p, the first one lowest.
    static std::uint64_t loadEightBytes(const char* p) {
        std::uint64_t bytes;
        std::memcpy(&bytes, p, sizeof bytes);
        if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
        return bytes;
    }

    // Of eight bytes loaded as above (not all 0), the index of the first that is not 0.
    static int firstNonZeroByte(std::uint64_t bytes) { return std::countr_zero(bytes) / 8; }

    // A run of blanks: in indented text a line break and the indent, which
    // sixteen-byte compares take in one step.
    [[gnu::always_inline]] static const char* skipBlankRun(const char* p, const char* end) {
#ifdef __SSE2__
        while (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i blank = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'))),
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
            const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(blank)) & 0xFFFFu;
            if (other != 0) return p + std::countr_zero(other);
            p += 16;
        }
#endif
        while (p < end && isSpace(*p)) ++p;
        return p;
    }

    // The reusable list for one depth (empty), so each container is
    // allocated once at its size.
    template <class Item>
    static std::vector<Item>& scratch(std::vector<std::vector<Item>>& lists, int depth) {
        auto index = static_cast<std::size_t>(depth);
        while (lists.size() <= index) lists.emplace_back();
        lists[index].clear();
        return lists[index];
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

    // Where the run of plain string bytes from `from` ends: at a quote, a
    // backslash or the end of the text. Sixteen bytes a step (keys and most
    // texts are shorter than that).
    std::size_t plainRunEnd(std::size_t from) const {
        const char* p = text_.data() + from;
        const char* const end = text_.data() + text_.size();
#ifdef __SSE2__
        while (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i stop =
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
            const auto found = static_cast<unsigned>(_mm_movemask_epi8(stop));
            if (found != 0) return static_cast<std::size_t>(p + std::countr_zero(found) - text_.data());
            p += 16;
        }
#endif
        while (p < end && *p != '"' && *p != '\\') ++p;
        return static_cast<std::size_t>(p - text_.data());
    }

    // Reads a quoted string; raw bytes pass through as they stand.
    bool readString(std::string& out) {
        ++pos_;  // opening quote
        // Most strings have no escape: take them in one piece.
        std::size_t end = plainRunEnd(pos_);
        if (end < text_.size() && text_[end] == '"') {
            out.assign(text_.data() + pos_, end - pos_);
            pos_ = end + 1;
            return true;
        }
        while (true) {
            std::size_t start = pos_;
            pos_ = plainRunEnd(pos_);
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

    // Reads digits from p, folding them into mantissa (which wraps past 19
    // digits; callers check the count). Returns the end of the digits.
    static const char* readDigits(const char* p, const char* end, std::uint64_t& mantissa) {
        while (p < end && isDigit(*p)) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            ++p;
        }
        return p;
    }

    template <class Emit>
    bool readNumber(Emit& emit) {
        const char* p = scanNumber(text_.data() + pos_, emit);
        if (!p) return false;
        pos_ = static_cast<std::size_t>(p - text_.data());
        return true;
    }

    // The digits at p folded into mantissa, up to limit, with no check for
    // the end of the text (the caller knows kQuickMargin bytes follow).
    // Returns the end of the digits read.
    [[gnu::always_inline]] static const char* quickDigits(const char* p, const char* limit, std::uint64_t& mantissa) {
        while (p < limit) {
            const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
            if (digit > 9) break;
            mantissa = mantissa * 10 + digit;
            ++p;
        }
        return p;
    }

    // The common numbers of data files (an Int, or a fraction of at most 19
    // digits in all without an exponent), read with kQuickMargin bytes known
    // to follow begin. Anything else goes to scanNumber, which gives the same
    // value for the same text, so this is only a shortcut.
    template <class Emit>
    const char* scanNumberQuick(const char* const begin, Emit& emit) {
        const char* p = begin;
        const bool negative = *p == '-';
        p += negative ? 1 : 0;
        const char* const intStart = p;
        std::uint64_t mantissa = 0;
        if (*p == '0')
            ++p;  // a leading zero stands alone (a digit after it is a fault, below)
        else
            p = quickDigits(p, intStart + kMaxMantissaDigits, mantissa);
        const auto intDigits = static_cast<std::size_t>(p - intStart);
        // A digit still to come: more than 19, or one after a leading zero.
        if (intDigits == 0 || isDigit(*p)) return scanNumber(begin, emit);
        if (*p != '.') {
            if (*p == 'e' || *p == 'E' || intDigits > 10) return scanNumber(begin, emit);
            const auto value = negative ? -static_cast<std::int64_t>(mantissa) : static_cast<std::int64_t>(mantissa);
            if (value < INT32_MIN || value > INT32_MAX) return scanNumber(begin, emit);
            emit(static_cast<std::int32_t>(value));
            return p;
        }
        const char* const fractionStart = ++p;
        p = quickDigits(p, fractionStart + (kMaxMantissaDigits - intDigits), mantissa);
        const auto fractionDigits = static_cast<std::size_t>(p - fractionStart);
        if (fractionDigits == 0 || isDigit(*p) || *p == 'e' || *p == 'E' || mantissa > kMaxExactMantissa)
            return scanNumber(begin, emit);
        // As in scanNumber: an exact mantissa over an exact power of ten.
        const double value = static_cast<double>(mantissa) / kExactPowersOfTen[fractionDigits];
        emit(negative ? -value : value);
        return p;
    }

    // Reads the number at begin; gives where it ends, or null on a fault
    // (reported where it was met).
    template <class Emit>
    const char* scanNumber(const char* const begin, Emit& emit) {
        const char* const end = text_.data() + text_.size();
        const char* p = begin;
        auto failAt = [&](const char* where, const char* message) -> const char* {
            pos_ = static_cast<std::size_t>(where - text_.data());
            fail(message);
            return nullptr;
        };
        bool negative = *p == '-';
        if (negative) ++p;
        if (p >= end || !isDigit(*p)) {
            pos_ = static_cast<std::size_t>(begin - text_.data());
            failUnexpected();
            return nullptr;
        }
        std::uint64_t mantissa = 0;
        const char* intStart = p;
        if (*p == '0') {
            ++p;
            if (p < end && isDigit(*p)) return failAt(p, "Invalid number");
        } else {
            p = readDigits(p, end, mantissa);
        }
        auto intDigits = static_cast<std::size_t>(p - intStart);
        bool isFloat = false;
        std::size_t fractionDigits = 0;
        if (p < end && *p == '.') {
            isFloat = true;
            const char* fractionStart = ++p;
            p = readDigits(p, end, mantissa);
            fractionDigits = static_cast<std::size_t>(p - fractionStart);
            if (fractionDigits == 0) return failAt(p, "Invalid number");
        }
        // The written exponent, capped far beyond any double's range.
        int exponent = 0;
        if (p < end && (*p == 'e' || *p == 'E')) {
            isFloat = true;
            ++p;
            bool negativeExponent = p < end && *p == '-';
            if (p < end && (*p == '+' || *p == '-')) ++p;
            if (p >= end || !isDigit(*p)) return failAt(p, "Invalid number");
            for (; p < end && isDigit(*p); ++p)
                if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
            if (negativeExponent) exponent = -exponent;
        }
        if (!isFloat && intDigits <= 10) {
            auto value = negative ? -static_cast<std::int64_t>(mantissa) : static_cast<std::int64_t>(mantissa);
            if (value >= INT32_MIN && value <= INT32_MAX) {
                emit(static_cast<std::int32_t>(value));
                return p;
            }
        }
        if (intDigits + fractionDigits <= kMaxMantissaDigits && mantissa <= kMaxExactMantissa) {
            // Both the mantissa and the power of ten are exact doubles, so one
            // multiplication or division rounds once, as a full parse would.
            int scale = exponent - static_cast<int>(fractionDigits);
            if (scale >= -kMaxExactPower && scale <= kMaxExactPower) {
                double value = static_cast<double>(mantissa);
                value = scale < 0 ? value / kExactPowersOfTen[-scale] : value * kExactPowersOfTen[scale];
                emit(negative ? -value : value);
                return p;
            }
        }
        emit(Std::parseNumberText(std::string_view(begin, static_cast<std::size_t>(p - begin))));
        return p;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    ParseError error_;
    // The containers read are cut from here (they outlive the reader).
    ValueArena arena_;
    std::vector<std::vector<Value>> arrayItems_;
    // Per depth, the size of the last list and of the last record read there.
    std::array<std::uint32_t, maxDepth + 2> lastListSize_{};
    std::array<std::uint32_t, maxDepth + 2> lastRecordSize_{};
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
