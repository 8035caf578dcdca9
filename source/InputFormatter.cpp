/*
 * Turns a key code into a short label by looking in a table of fixed labels first and falling back
 * to the engine's key name with only its first letter in upper case.
 */
#include "InputFormatter.h"

#include <cctype>
#include <map>

#include "flixel/input/FlxKey.h"

namespace {

// Keys whose label is not their capitalised name.
const std::map<int, std::string>& fixedLabels() {
    // Built on the first call and then shared by later ones.
    static const std::map<int, std::string> labels = [] {
        using K = FlxKey;
        std::map<int, std::string> m = {
            {K::NONE, "---"},          {K::BACKSPACE, "BckSpc"},   {K::CONTROL, "Ctrl"},
            {K::ALT, "Alt"},           {K::CAPSLOCK, "Caps"},      {K::PAGEUP, "PgUp"},
            {K::PAGEDOWN, "PgDown"},   {K::NUMPADMULTIPLY, "#*"},  {K::NUMPADPLUS, "#+"},
            {K::NUMPADMINUS, "#-"},    {K::NUMPADPERIOD, "#."},    {K::SEMICOLON, ";"},
            {K::COMMA, ","},           {K::PERIOD, "."},           {K::GRAVEACCENT, "`"},
            {K::LBRACKET, "["},        {K::RBRACKET, "]"},         {K::QUOTE, "'"},
            {K::PRINTSCREEN, "PrtScrn"},
        };
        // Relies on the ten digit codes being consecutive in both rows: d = 7 gives "7" and "#7".
        for (int d = 0; d < 10; ++d) {
            m[K::ZERO + d] = std::to_string(d);
            m[K::NUMPADZERO + d] = "#" + std::to_string(d);
        }
        return m;
    }();
    return labels;
}

std::string lower(std::string s) {
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string InputFormatter::getKeyName(int key) {
    auto fixed = fixedLabels().find(key);
    if (fixed != fixedLabels().end()) return fixed->second;
    std::string name = FlxKey::toString(key);
    // A code without a name reads as the text "null".
    if (name.empty() || lower(name) == "null") return "---";
    std::string label = lower(name);
    // The empty name was turned away above, so index 0 exists. A name "ESCAPE" ends up as
    // "Escape".
    label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}
