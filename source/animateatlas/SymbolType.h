#pragma once
// How a symbol instance takes its frame (plain strings at run time).
#include <string_view>

struct SymbolType {
    static constexpr std::string_view GRAPHIC = "graphic";
    static constexpr std::string_view MOVIE_CLIP = "movieclip";
    static constexpr std::string_view BUTTON = "button";

    static bool isValid(std::string_view value) {
        return value == GRAPHIC || value == MOVIE_CLIP || value == BUTTON;
    }
};
