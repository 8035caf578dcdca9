/*
 * Supplies the default key bindings as a script-style map from action name to a list of two key
 * codes, and reads such a list back as plain integers. Reading is strict, since the map may hold
 * values of other kinds.
 */
#include "KeyMap.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "flixel/input/FlxKey.h"

namespace {

// One key code from a list entry; nullopt for anything that is not a whole number.
std::optional<int> keyCode(const Value& v) {
    if (v.isInt()) return v.asInt();
    if (v.isFloat()) {
        double d = v.asFloat();
        // The range test must precede the cast, which is undefined for a double that does not fit
        // an int. So 65.0 gives 65, while 65.5 gives nullopt.
        if (std::isfinite(d) && d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX) return static_cast<int>(d);
    }
    return std::nullopt;
}

}  // namespace

Value KeyMap::builtIn() {
    using K = FlxKey;
    const std::pair<const char*, std::pair<int, int>> entries[] = {
        {"note_left", {K::A, K::LEFT}},
        {"note_down", {K::S, K::DOWN}},
        {"note_up", {K::W, K::UP}},
        {"note_right", {K::D, K::RIGHT}},
        {"ui_left", {K::A, K::LEFT}},
        {"ui_down", {K::S, K::DOWN}},
        {"ui_up", {K::W, K::UP}},
        {"ui_right", {K::D, K::RIGHT}},
        {"accept", {K::SPACE, K::ENTER}},
        {"back", {K::BACKSPACE, K::ESCAPE}},
        {"pause", {K::ENTER, K::ESCAPE}},
        {"reset", {K::R, K::NONE}},
        {"volume_mute", {K::ZERO, K::NONE}},
        {"volume_up", {K::NUMPADPLUS, K::PLUS}},
        {"volume_down", {K::NUMPADMINUS, K::MINUS}},
        {"debug_1", {K::SEVEN, K::NONE}},
        {"debug_2", {K::EIGHT, K::NONE}},
    };
    // A new map with new lists is made on each call, so changing one result does not affect the
    // next.
    MapRef map = ValueMap::make();
    for (const auto& [name, keys] : entries) map->set(Value(name), ValueArray::make({keys.first, keys.second}));
    return map;
}

std::optional<std::vector<int>> KeyMap::entry(const Value& keyMap, std::string_view name) {
    ArrayRef list = keyMap.get(name).asArray();
    if (!list) return std::nullopt;
    std::vector<int> codes;
    codes.reserve(list->size());
    for (const Value& item : *list) {
        std::optional<int> code = keyCode(item);
        // One bad item rejects the whole list. An empty list is still valid and gives an empty
        // vector, not nullopt.
        if (!code) return std::nullopt;
        codes.push_back(*code);
    }
    return codes;
}
