/*
 * Works on UTF-8 text while counting positions in code points. Functions that take or return a
 * position build a Chars, which translates between code point indexes and byte offsets; searching
 * and cutting then happen on the bytes. Building one scans the whole string, so calling charAt for
 * each index of a long text costs quadratic time, where codePoints walks it once. sequenceLength
 * decides what counts as one character for the whole file, so splitting, counting and decoding
 * agree even on malformed bytes.
 */
#include "core/StringTools.h"

#include <algorithm>

namespace StringTools {
namespace {

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Byte length of the UTF-8 sequence starting at s[i]; 1 for a stray byte.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    auto lead = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xE2 shifted right by 4 is 0xE, so three
    // bytes. A continuation byte such as 0x82 matches none of the patterns and counts as one.
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text counts as single bytes. This keeps the reads below
    // in bounds, and since the result is at least 1, loops that advance by it always end.
    if (i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

// n must come from sequenceLength for the same position, which has already checked that the
// continuation bytes exist. Bytes C3 A9 give (3 << 6) | 0x29 = 233. A stray byte comes back as its
// own value, so 0xFF gives 255.
char32_t decodeAt(std::string_view s, std::size_t i, std::size_t n) {
    auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
    switch (n) {
        case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        default: return b(0);
    }
}

// Byte offsets of every code point, plus the end offset.
std::vector<std::size_t> offsets(std::string_view s) {
    std::vector<std::size_t> result;
    // There are at most as many code points as bytes, plus the end entry. For "a" followed by a
    // two-byte character the result is 0, 1, 3.
    result.reserve(s.size() + 1);
    for (std::size_t i = 0; i < s.size(); i += sequenceLength(s, i)) result.push_back(i);
    result.push_back(s.size());
    return result;
}

// A view of code points [from, to) (already clamped).
class Chars {
public:
    // For pure ASCII text, byte offset and index are the same number, so no table is built.
    explicit Chars(std::string_view s) : s_(s), ascii_(isAscii(s)) {
        if (!ascii_) offsets_ = offsets(s);
    }
    // The table has one entry more than there are code points, hence the -1.
    int count() const { return ascii_ ? static_cast<int>(s_.size()) : static_cast<int>(offsets_.size()) - 1; }
    // index may run from 0 to count() inclusive, the last giving the end of the text. It is not
    // checked here, so callers clamp or test it first.
    std::size_t byteAt(int index) const {
        return ascii_ ? static_cast<std::size_t>(index) : offsets_[static_cast<std::size_t>(index)];
    }
    // The reverse of byteAt, by binary search in the ascending table. With offsets 0, 1, 3, byte 3
    // gives index 2. A byte inside a sequence gives the index of the next code point.
    int indexOfByte(std::size_t byte) const {
        if (ascii_) return static_cast<int>(byte);
        auto it = std::lower_bound(offsets_.begin(), offsets_.end(), byte);
        return static_cast<int>(it - offsets_.begin());
    }
    std::string slice(int from, int to) const {
        if (to <= from) return {};
        return std::string(s_.substr(byteAt(from), byteAt(to) - byteAt(from)));
    }

private:
    // Only a view: the caller's text must outlive this object.
    std::string_view s_;
    bool ascii_;
    // Left empty for ASCII text, so it must not be read without testing ascii_ first.
    std::vector<std::size_t> offsets_;
};

// Bytes of 0x80 and above never match, so the trims can test single bytes without cutting into a
// multi-byte character.
bool isSpaceCode(unsigned char c) { return (c >= 9 && c <= 13) || c == 32; }

}  // namespace

bool isSpace(std::string_view s, int pos) {
    Chars chars(s);
    if (pos < 0 || pos >= chars.count()) return false;
    return isSpaceCode(static_cast<unsigned char>(s[chars.byteAt(pos)]));
}

std::string ltrim(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isSpaceCode(static_cast<unsigned char>(s[i]))) ++i;
    return std::string(s.substr(i));
}

std::string rtrim(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && isSpaceCode(static_cast<unsigned char>(s[n - 1]))) --n;
    return std::string(s.substr(0, n));
}

// The temporary string from rtrim lives until ltrim has copied its result out of it.
std::string trim(std::string_view s) { return ltrim(rtrim(s)); }

std::vector<std::string> split(std::string_view s, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator gives one piece per code point, and no pieces for empty text. With a real
    // separator there is at least one piece: "" gives one empty piece, and "a,,b" split at ","
    // gives "a", "" and "b".
    if (separator.empty()) {
        for (std::size_t i = 0; i < s.size();) {
            std::size_t n = sequenceLength(s, i);
            pieces.emplace_back(s.substr(i, n));
            i += n;
        }
        return pieces;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t found = s.find(separator, start);
        if (found == std::string_view::npos) {
            pieces.emplace_back(s.substr(start));
            return pieces;
        }
        pieces.emplace_back(s.substr(start, found - start));
        start = found + separator.size();
    }
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += separator;
        out += pieces[i];
    }
    return out;
}

std::string replace(std::string_view s, std::string_view from, std::string_view to) {
    // An empty search text puts the replacement between characters but not at the ends: "abc" with
    // "-" becomes "a-b-c".
    if (from.empty()) return join(split(s, ""), to);
    std::string out;
    std::size_t start = 0;
    while (true) {
        std::size_t found = s.find(from, start);
        if (found == std::string_view::npos) break;
        out.append(s.substr(start, found - start));
        out.append(to);
        // The search resumes after the match in the source, so inserted text is never searched
        // again. Replacing "aa" by "b" in "aaa" gives "ba".
        start = found + from.size();
    }
    out.append(s.substr(start));
    return out;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool endsWith(std::string_view s, std::string_view suffix) {
    // The size test must come first, since the unsigned subtraction would wrap for a suffix longer
    // than the text.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

int indexOf(std::string_view s, std::string_view part, int start) {
    Chars chars(s);
    if (start < 0) start = 0;
    // A start equal to the count is allowed, because byteAt has an entry for the end. Beyond it
    // only an empty part is found, and is reported at the end of the text.
    if (start > chars.count()) return part.empty() ? chars.count() : -1;
    std::size_t found = s.find(part, chars.byteAt(start));
    return found == std::string_view::npos ? -1 : chars.indexOfByte(found);
}

int lastIndexOf(std::string_view s, std::string_view part, std::optional<int> start) {
    Chars chars(s);
    // start limits where a match may begin, not where it ends: the last "abc" in "abcabc" is at 3,
    // but with a start of 2 it is at 0. Clamping keeps the index within what byteAt accepts.
    int from = std::clamp(start.value_or(chars.count()), 0, chars.count());
    if (start && *start < 0) return -1;
    std::size_t found = s.rfind(part, chars.byteAt(from));
    return found == std::string_view::npos ? -1 : chars.indexOfByte(found);
}

// Changes ASCII letters only and leaves other bytes alone, so the byte length and all positions
// stay the same.
std::string toLowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string toUpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string substr(std::string_view s, int pos, std::optional<int> len) {
    Chars chars(s);
    int total = chars.count();
    // A negative position counts from the end and stops at the first character: -3 in "hello"
    // gives 2, and -9 gives 0.
    if (pos < 0) pos = std::max(0, total + pos);
    if (pos >= total) return {};
    int n = len.value_or(total);
    // A negative length leaves that many characters off the end. For "hello" with pos 1 and len
    // -1, n is 5 - 1 - 1 = 3, which gives "ell".
    if (n < 0) n = std::max(0, total + n - pos);
    // The sum is made in 64 bits so that a very large len can't overflow before it is cut to the
    // total.
    int end = static_cast<int>(std::min<std::int64_t>(std::int64_t{pos} + n, total));
    return chars.slice(pos, end);
}

std::string substring(std::string_view s, int start, std::optional<int> end) {
    Chars chars(s);
    int total = chars.count();
    int a = std::clamp(start, 0, total);
    int b = std::clamp(end.value_or(total), 0, total);
    // Bounds in the wrong order are swapped, not treated as empty: 4 and 1 on "hello" give "ell".
    // Negative bounds have already become 0.
    if (a > b) std::swap(a, b);
    return chars.slice(a, b);
}

std::string charAt(std::string_view s, int index) {
    Chars chars(s);
    if (index < 0 || index >= chars.count()) return {};
    return chars.slice(index, index + 1);
}

std::optional<int> charCodeAt(std::string_view s, int index) {
    Chars chars(s);
    if (index < 0 || index >= chars.count()) return std::nullopt;
    std::size_t byte = chars.byteAt(index);
    // The distance to the next offset is the sequence length. This works for the last character
    // too, because index + 1 then reaches the end entry.
    return static_cast<int>(decodeAt(s, byte, chars.byteAt(index + 1) - byte));
}

// The pad text is added whole, so the result can be longer than asked: "7" padded with "ab" to 4
// becomes "abab7". The empty pad text returns early because the loop could not end with it.
std::string lpad(std::string_view s, std::string_view c, int length) {
    if (c.empty()) return std::string(s);
    std::string pad;
    std::int64_t missing = std::int64_t{length} - static_cast<std::int64_t>(s.size());
    while (static_cast<std::int64_t>(pad.size()) < missing) pad += c;
    return pad + std::string(s);
}

std::string rpad(std::string_view s, std::string_view c, int length) {
    std::string out(s);
    if (c.empty()) return out;
    while (static_cast<std::int64_t>(out.size()) < length) out += c;
    return out;
}

std::string hex(std::uint32_t value, int digits) {
    static const char* symbols = "0123456789ABCDEF";
    std::string out;
    // The loop runs at least once so that 0 gives "0". digits is a minimum width and never
    // shortens: 255 with 4 gives "00FF", and with 1 gives "FF".
    do {
        out.insert(out.begin(), symbols[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(out.size()) < digits) out.insert(0, static_cast<std::size_t>(digits) - out.size(), '0');
    return out;
}

int length(std::string_view s) { return Chars(s).count(); }

std::vector<char32_t> codePoints(std::string_view s) {
    std::vector<char32_t> result;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = sequenceLength(s, i);
        result.push_back(decodeAt(s, i, n));
        i += n;
    }
    return result;
}

// Writes the shortest UTF-8 form for the value's range, with six bits in each byte after the
// first. 0x20AC takes the three-byte branch and becomes E2 82 AC.
std::string fromCodePoint(char32_t cp) {
    std::string out;
    auto add = [&](unsigned v) { out += static_cast<char>(v); };
    if (cp < 0x80) {
        add(cp);
    } else if (cp < 0x800) {
        add(0xC0 | (cp >> 6));
        add(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        add(0xE0 | (cp >> 12));
        add(0x80 | ((cp >> 6) & 0x3F));
        add(0x80 | (cp & 0x3F));
    } else {
        add(0xF0 | ((cp >> 18) & 0x07));
        add(0x80 | ((cp >> 12) & 0x3F));
        add(0x80 | ((cp >> 6) & 0x3F));
        add(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace StringTools
