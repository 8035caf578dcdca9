#pragma once
// Text helpers for on-screen numbers.
#include <string>

class FlxStringUtil {
public:
    // "m:ss" (65 -> "1:05"); showMS adds "." and the hundredths (truncated).
    // Negative or unreadable times show as 0.
    static std::string formatTime(double seconds, bool showMS = false);
};
