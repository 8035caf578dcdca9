#pragma once
// Haxe-like string helpers. Positions and lengths count Unicode code points
// of UTF-8 text (a stray byte that is not valid UTF-8 counts as one). No
// function throws: out-of-range positions clamp as described.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StringTools {

// White space here is code points 9 to 13 and 32.
bool isSpace(std::string_view s, int pos);
std::string trim(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);

// "a,,b" gives three pieces, "" gives [""], an empty separator gives the
// single characters.
std::vector<std::string> split(std::string_view s, std::string_view separator);
std::string join(const std::vector<std::string>& pieces, std::string_view separator);
// Replaces every occurrence (an empty `from` puts `to` between characters).
std::string replace(std::string_view s, std::string_view from, std::string_view to);

bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
bool contains(std::string_view s, std::string_view part);

// Code-point index of the first (last) occurrence at or after (at or before)
// start, or -1.
int indexOf(std::string_view s, std::string_view part, int start = 0);
int lastIndexOf(std::string_view s, std::string_view part, std::optional<int> start = std::nullopt);

// ASCII letters only; every other character is kept.
std::string toLowerCase(std::string_view s);
std::string toUpperCase(std::string_view s);

// substr: a negative pos counts from the end (clamped to 0); len omitted means
// to the end, a negative len counts back from the end; parts beyond the end
// are cut. substring: negative bounds are 0, bounds past the end are the
// end, reversed bounds are swapped.
std::string substr(std::string_view s, int pos, std::optional<int> len = std::nullopt);
std::string substring(std::string_view s, int start, std::optional<int> end = std::nullopt);

// The character at index ("" out of range) and its code (nullopt out of range).
std::string charAt(std::string_view s, int index);
std::optional<int> charCodeAt(std::string_view s, int index);

// Pads with c at the left (right) until the text is at least length long
// (lengths in bytes, as the classic helpers count; an empty c adds nothing).
std::string lpad(std::string_view s, std::string_view c, int length);
std::string rpad(std::string_view s, std::string_view c, int length);

// Upper-case hexadecimal of the 32-bit pattern, zero-padded to digits.
std::string hex(std::uint32_t value, int digits = 0);

int length(std::string_view s);
std::vector<char32_t> codePoints(std::string_view s);
std::string fromCodePoint(char32_t cp);

}  // namespace StringTools
