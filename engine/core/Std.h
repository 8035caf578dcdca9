#pragma once
// Haxe-like conversions and text forms every part of the game shares.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

// Truncation toward zero to a 32-bit integer: NaN gives 0, values beyond the
// range saturate. The one conversion for every "integer part" in the game.
std::int32_t toInt32(double x);
std::int32_t toInt32(std::int64_t x);

namespace Std {

// The text form of a value: floats with up to 15 significant digits and no
// trailing zeros ("153", "0.3", "1e+21"), arrays as "[a,b]", records as
// "{a: 1, b: x}", maps as "{k => v}".
std::string string(const Value& value);
// The text form of a float alone ("NaN", "Infinity", "-Infinity", "152.3").
std::string string(double value);

inline std::int32_t toInt(double x) { return toInt32(x); }

// Leading white space, an optional sign, then "0x" hexadecimal or decimal
// digits up to the first other character. No digit: nullopt.
std::optional<std::int32_t> parseInt(std::string_view text);
// The longest numeric prefix after white space; none gives NaN.
double parseFloat(std::string_view text);
// Reads a complete, already validated decimal number text ([sign] digits
// [. digits] [e [sign] digits]) independent of the C locale.
double parseNumberText(std::string_view number);

// Remainders with the dividend's sign; a zero divisor gives 0 (never traps).
std::int32_t imod(std::int32_t a, std::int32_t b);
double fmod(double a, double b);
// Integer division toward zero; a zero divisor gives 0.
std::int32_t idiv(std::int32_t a, std::int32_t b);

}  // namespace Std
