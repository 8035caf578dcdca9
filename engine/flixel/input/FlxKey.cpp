/*
 * Builds the two-way mapping between key codes and key names. buildNames() is the only source:
 * toStringMap() stores its result and fromStringMap() inverts that, so a key added there is known
 * in both directions. Both maps are created on first use and then shared, which lets callers keep
 * references to them.
 */
#include "flixel/input/FlxKey.h"

#include <cctype>
#include <string>

namespace {

std::map<int, std::string> buildNames() {
    std::map<int, std::string> names;
    // Relies on the letter codes being consecutive: c = 2 gives code A + 2 the name "C". The
    // digit, numpad and function key loops need the same of their ranges.
    for (int c = 0; c < 26; ++c) names[FlxKey::A + c] = std::string(1, static_cast<char>('A' + c));
    static const char* const digits[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR",
                                         "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    // One pass names both digit rows, so d = 3 yields "THREE" and "NUMPADTHREE".
    for (int d = 0; d < 10; ++d) {
        names[FlxKey::ZERO + d] = digits[d];
        names[FlxKey::NUMPADZERO + d] = std::string("NUMPAD") + digits[d];
    }
    // The offset starts at 0 but the names at 1: f = 0 is "F1" and f = 11 is "F12".
    for (int f = 0; f < 12; ++f) names[FlxKey::F1 + f] = "F" + std::to_string(f + 1);
    const std::pair<int, const char*> others[] = {
        {FlxKey::ANY, "ANY"},
        {FlxKey::NUMPADMULTIPLY, "NUMPADMULTIPLY"},
        {FlxKey::NUMPADPLUS, "NUMPADPLUS"},
        {FlxKey::NUMPADMINUS, "NUMPADMINUS"},
        {FlxKey::NUMPADPERIOD, "NUMPADPERIOD"},
        {FlxKey::BACKSPACE, "BACKSPACE"},
        {FlxKey::TAB, "TAB"},
        {FlxKey::ENTER, "ENTER"},
        {FlxKey::SHIFT, "SHIFT"},
        {FlxKey::CONTROL, "CONTROL"},
        {FlxKey::ALT, "ALT"},
        {FlxKey::CAPSLOCK, "CAPSLOCK"},
        {FlxKey::ESCAPE, "ESCAPE"},
        {FlxKey::SPACE, "SPACE"},
        {FlxKey::PAGEUP, "PAGEUP"},
        {FlxKey::PAGEDOWN, "PAGEDOWN"},
        {FlxKey::END, "END"},
        {FlxKey::HOME, "HOME"},
        {FlxKey::LEFT, "LEFT"},
        {FlxKey::UP, "UP"},
        {FlxKey::RIGHT, "RIGHT"},
        {FlxKey::DOWN, "DOWN"},
        {FlxKey::INSERT, "INSERT"},
        {FlxKey::DELETE, "DELETE"},
        {FlxKey::SEMICOLON, "SEMICOLON"},
        {FlxKey::PLUS, "PLUS"},
        {FlxKey::COMMA, "COMMA"},
        {FlxKey::MINUS, "MINUS"},
        {FlxKey::PERIOD, "PERIOD"},
        {FlxKey::SLASH, "SLASH"},
        {FlxKey::GRAVEACCENT, "GRAVEACCENT"},
        {FlxKey::LBRACKET, "LBRACKET"},
        {FlxKey::BACKSLASH, "BACKSLASH"},
        {FlxKey::RBRACKET, "RBRACKET"},
        {FlxKey::QUOTE, "QUOTE"},
        {FlxKey::PRINTSCREEN, "PRINTSCREEN"},
    };
    for (const auto& [code, name] : others) names[code] = name;
    return names;
}

}  // namespace

const std::map<int, std::string>& FlxKey::toStringMap() {
    static const std::map<int, std::string> names = buildNames();
    return names;
}

const std::map<std::string, int, std::less<>>& FlxKey::fromStringMap() {
    static const std::map<std::string, int, std::less<>> codes = [] {
        std::map<std::string, int, std::less<>> inverse;
        // Names must stay unique. If two codes shared one, the higher code would overwrite the
        // lower, as the source map is walked in ascending order.
        for (const auto& [code, name] : toStringMap()) inverse[name] = code;
        return inverse;
    }();
    return codes;
}

int FlxKey::fromString(std::string_view name) {
    std::string upper(name);
    // The table's names are all upper case, so raising the input is enough to ignore case: "space"
    // finds "SPACE". The cast to unsigned char is needed because toupper is undefined for negative
    // char values other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto it = fromStringMap().find(upper);
    return it == fromStringMap().end() ? NONE : it->second;
}

std::string FlxKey::toString(int code) {
    auto it = toStringMap().find(code);
    return it == toStringMap().end() ? std::string() : it->second;
}
