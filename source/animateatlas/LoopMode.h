#pragma once
// How a symbol's frame number wraps (plain strings at run time).
#include <string_view>

struct LoopMode {
    static constexpr std::string_view LOOP = "loop";
    static constexpr std::string_view PLAY_ONCE = "playonce";
    static constexpr std::string_view SINGLE_FRAME = "singleframe";

    static bool isValid(std::string_view value) {
        return value == LOOP || value == PLAY_ONCE || value == SINGLE_FRAME;
    }
};
