/*
 * Converts packed ARGB colours to and from channels, hue-based models and text. HSB and HSL input
 * is reduced to a chroma and a match value, goes through one shared sextant routine, and ends in
 * fromRGB, which clamps and packs the bytes. The readers compute hue, saturation, brightness and
 * lightness from the stored bytes on each call, so a round trip can differ slightly through
 * rounding.
 */
#include "flixel/util/FlxColor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/Math.h"

namespace {

int clampChannel(int channel) { return std::clamp(channel, 0, 255); }

// The cast matters because the C character functions are undefined for negative char values other
// than EOF.
bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Builds a colour from a hue and the chroma/match pair of the HSB and HSL
// models: the hue picks the sextant, chroma the spread of the channels.
FlxColor fromHueChromaMatch(double hue, double chroma, double match, double alpha) {
    // fmod of an infinite or NaN hue is NaN, which could not be converted to a sextant number.
    if (!std::isfinite(hue)) hue = 0;
    hue = std::fmod(hue, 360.0);
    // fmod keeps the sign, so -30 becomes 330.
    if (hue < 0) hue += 360.0;
    double sextant = hue / 60.0;
    // The middle channel rises and falls between match and top: hue 90 is sextant 1.5, so with
    // chroma 1 and match 0 it is 0.5, giving red 128, green 255, blue 0.
    double mid = chroma * (1 - std::fabs(std::fmod(sextant, 2.0) - 1)) + match;
    double top = chroma + match;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(sextant)) {
        case 0: r = top, g = mid, b = match; break;
        case 1: r = mid, g = top, b = match; break;
        case 2: r = match, g = top, b = mid; break;
        case 3: r = match, g = mid, b = top; break;
        case 4: r = mid, g = match, b = top; break;
        // Sextant 5, and also 6 when a tiny negative hue rounds up to exactly 360; mid then equals
        // match, which gives the same result as hue 0.
        default: r = top, g = match, b = mid; break;
    }
    return FlxColor::fromRGBFloat(r, g, b, alpha);
}

}  // namespace

int FlxColor::channelFromFloat(double channel) {
    // Written as a negation so that NaN also gives 0.
    if (!(channel > 0)) return 0;
    if (channel >= 1) return 255;
    return Math::round(channel * 255);
}

void FlxColor::setChannel(int shift, int channel) {
    std::uint32_t mask = 0xFFu << shift;
    // Clears the channel's byte, then inserts the clamped one: green set to 300 on 0xFF102030
    // gives 0xFF10FF30.
    value = (value & ~mask) | (static_cast<std::uint32_t>(clampChannel(channel)) << shift);
}

FlxColor FlxColor::fromRGB(int red, int green, int blue, int alpha) {
    // Clamping before the shifts keeps an out-of-range channel from spilling into its neighbours.
    return FlxColor((static_cast<std::uint32_t>(clampChannel(alpha)) << 24) |
                    (static_cast<std::uint32_t>(clampChannel(red)) << 16) |
                    (static_cast<std::uint32_t>(clampChannel(green)) << 8) |
                    static_cast<std::uint32_t>(clampChannel(blue)));
}

FlxColor FlxColor::fromRGBFloat(double red, double green, double blue, double alpha) {
    return fromRGB(channelFromFloat(red), channelFromFloat(green), channelFromFloat(blue), channelFromFloat(alpha));
}

FlxColor FlxColor::fromHSB(double hue, double saturation, double brightness, double alpha) {
    double chroma = brightness * saturation;
    // Brightness is the highest channel: brightness 0.8 and saturation 0.5 give chroma 0.4 and
    // match 0.4.
    return fromHueChromaMatch(hue, chroma, brightness - chroma, alpha);
}

FlxColor FlxColor::fromHSL(double hue, double saturation, double lightness, double alpha) {
    double chroma = (1 - std::fabs(lightness * 2 - 1)) * saturation;
    // Lightness is the midpoint between the highest and lowest channels, so match lies half the
    // chroma below it.
    return fromHueChromaMatch(hue, chroma, lightness - chroma / 2, alpha);
}

std::optional<FlxColor> FlxColor::fromString(std::string_view text) {
    std::string_view digits;
    if (text.size() > 1 && text[0] == '#')
        digits = text.substr(1);
    else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        digits = text.substr(2);
    if (!digits.empty()) {
        // Checked before stoul, so parsing cannot throw and the number fits in 32 bits.
        if ((digits.size() != 6 && digits.size() != 8) || !std::all_of(digits.begin(), digits.end(), isHexDigit))
            return std::nullopt;
        auto parsed = static_cast<std::uint32_t>(std::stoul(std::string(digits), nullptr, 16));
        if (digits.size() == 6) parsed |= 0xFF000000u;
        return FlxColor(parsed);
    }
    static const std::array<std::pair<const char*, FlxColor>, 15> named = {{
        {"TRANSPARENT", TRANSPARENT}, {"WHITE", WHITE}, {"GRAY", GRAY},     {"BLACK", BLACK},   {"GREEN", GREEN},
        {"LIME", LIME},               {"YELLOW", YELLOW}, {"ORANGE", ORANGE}, {"RED", RED},     {"PURPLE", PURPLE},
        {"BLUE", BLUE},               {"BROWN", BROWN}, {"PINK", PINK},     {"MAGENTA", MAGENTA}, {"CYAN", CYAN},
    }};
    std::string key = upper(text);
    for (const auto& [name, color] : named)
        if (key == name) return color;
    return std::nullopt;
}

// A factor outside 0..1 extrapolates, and fromRGB clamps the result: 100 to 200 at 1.5 gives 250,
// at 2 it gives 255.
FlxColor FlxColor::interpolate(FlxColor from, FlxColor to, double factor) {
    auto mix = [factor](int a, int b) {
        return Math::round(a + (b - a) * factor);
    };
    return fromRGB(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                   mix(from.alpha(), to.alpha()));
}

double FlxColor::hue() const {
    double r = redFloat(), g = greenFloat(), b = blueFloat();
    double hi = std::max({r, g, b});
    double lo = std::min({r, g, b});
    double delta = hi - lo;
    // Greys have no hue; returning 0 also avoids dividing by zero.
    if (delta == 0) return 0;
    double h;
    if (hi == r)
        h = std::fmod((g - b) / delta, 6.0);
    else if (hi == g)
        h = (b - r) / delta + 2;
    else
        h = (r - g) / delta + 4;
    h *= 60;
    // Reds leaning towards blue come out negative: 0xFFFF0080 gives about -30, returned as about
    // 330.
    return h < 0 ? h + 360 : h;
}

double FlxColor::brightness() const { return std::max({red(), green(), blue()}) / 255.0; }

// This is the HSB saturation, relative to the highest channel: pair it with brightness() and
// fromHSB, not with lightness() and fromHSL.
double FlxColor::saturation() const {
    int hi = std::max({red(), green(), blue()});
    int lo = std::min({red(), green(), blue()});
    return hi == 0 ? 0 : static_cast<double>(hi - lo) / hi;
}

double FlxColor::lightness() const {
    return (std::max({red(), green(), blue()}) + std::min({red(), green(), blue()})) / 2.0 / 255.0;
}

std::string FlxColor::toHexString(bool withAlpha, bool withPrefix) const {
    char buffer[16];
    if (withAlpha)
        std::snprintf(buffer, sizeof buffer, "%s%08X", withPrefix ? "0x" : "", value);
    else
        std::snprintf(buffer, sizeof buffer, "%s%06X", withPrefix ? "#" : "", value & 0xFFFFFFu);
    return buffer;
}
