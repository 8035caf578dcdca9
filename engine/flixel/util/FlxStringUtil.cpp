/*
 * Formats seconds as text in a fixed buffer, clamping the input before any conversion to whole
 * numbers.
 */
#include "flixel/util/FlxStringUtil.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

std::string FlxStringUtil::formatTime(double seconds, bool showMS) {
    // Times beyond any song length are capped so the whole-number parts stay exact.
    constexpr double LONGEST = 1e12;
    // Written as a negation so that NaN, which fails every ordered comparison, also becomes 0.
    if (!(seconds > 0)) seconds = 0;
    if (seconds > LONGEST) seconds = LONGEST;
    auto whole = static_cast<std::int64_t>(seconds);
    char buffer[48];
    int length = std::snprintf(buffer, sizeof buffer, "%lld:%02d", static_cast<long long>(whole / 60),
                               static_cast<int>(whole % 60));
    if (showMS) {
        // 65.25 leaves 0.25 here, so "1:05" gains ".25".
        int hundredths = static_cast<int>((seconds - static_cast<double>(whole)) * 100);
        std::snprintf(buffer + length, sizeof buffer - length, ".%02d", hundredths);
    }
    return buffer;
}
