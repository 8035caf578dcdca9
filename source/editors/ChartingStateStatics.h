#pragma once
// The chart editor's statics that chart readers and notes need: the built-in
// note types (a numeric type in a chart row indexes this list) and the grid
// cell size editor notes are drawn at. Minimal on purpose: the editor itself
// keeps these names.
#include <array>
#include <string>
#include <string_view>

#include "core/Value.h"

struct ChartingStateStatics {
    static constexpr std::array<std::string_view, 6> noteTypeList{"",        "Alt Animation", "Hey!",
                                                                  "Hurt Note", "GF Sing",       "No Animation"};
    static constexpr int GRID_SIZE = 40;

    // The note type of a chart row's entry 3: a string as it stands, a
    // number's integer part as an index into noteTypeList ("" outside it),
    // anything else "".
    static std::string noteTypeOf(const Value& entry);
};
