// The labels of the key-rebinding page.
#include <gtest/gtest.h>

#include "InputFormatter.h"
#include "flixel/input/FlxKey.h"

namespace {

// Checks the label that getKeyName returns for a key code, with one generated test per table row.
// The rows fall into three kinds: short labels of their own, engine names with a capital first
// letter, and codes that have no name and come out as "---". The last kind includes zero, negative
// and large codes, so the lookup has to accept a number outside the key list.
struct LabelCase {
    int code;
    const char* label;
};

class KeyLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(KeyLabel, Label) { EXPECT_EQ(InputFormatter::getKeyName(GetParam().code), GetParam().label); }

using K = FlxKey;
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyLabel,
    ::testing::Values(
        // Fixed labels.
        LabelCase{K::NONE, "---"}, LabelCase{K::BACKSPACE, "BckSpc"}, LabelCase{K::CONTROL, "Ctrl"},
        LabelCase{K::ALT, "Alt"}, LabelCase{K::CAPSLOCK, "Caps"}, LabelCase{K::PAGEUP, "PgUp"},
        LabelCase{K::PAGEDOWN, "PgDown"}, LabelCase{K::ZERO, "0"}, LabelCase{K::NINE, "9"},
        LabelCase{K::NUMPADZERO, "#0"}, LabelCase{K::NUMPADNINE, "#9"}, LabelCase{K::NUMPADMULTIPLY, "#*"},
        LabelCase{K::NUMPADPLUS, "#+"}, LabelCase{K::NUMPADMINUS, "#-"}, LabelCase{K::NUMPADPERIOD, "#."},
        LabelCase{K::SEMICOLON, ";"}, LabelCase{K::COMMA, ","}, LabelCase{K::PERIOD, "."},
        LabelCase{K::GRAVEACCENT, "`"}, LabelCase{K::LBRACKET, "["}, LabelCase{K::RBRACKET, "]"},
        LabelCase{K::QUOTE, "'"}, LabelCase{K::PRINTSCREEN, "PrtScrn"},
        // Capitalised engine names.
        LabelCase{K::A, "A"}, LabelCase{K::Z, "Z"}, LabelCase{K::ESCAPE, "Escape"}, LabelCase{K::SPACE, "Space"},
        LabelCase{K::ENTER, "Enter"}, LabelCase{K::LEFT, "Left"}, LabelCase{K::SHIFT, "Shift"},
        LabelCase{K::TAB, "Tab"}, LabelCase{K::F1, "F1"}, LabelCase{K::F12, "F12"}, LabelCase{K::SLASH, "Slash"},
        LabelCase{K::BACKSLASH, "Backslash"}, LabelCase{K::MINUS, "Minus"}, LabelCase{K::PLUS, "Plus"},
        LabelCase{K::PAGEDOWN + 2, "Home"}, LabelCase{K::DELETE, "Delete"}, LabelCase{K::ANY, "Any"},
        // Codes without a name.
        LabelCase{0, "---"}, LabelCase{K::NUMPADSLASH_CODE, "---"}, LabelCase{300, "---"}, LabelCase{1000, "---"},
        LabelCase{-3, "---"}),
    [](const auto& info) {
        // Test names may hold letters and digits but no minus sign, so -3 becomes "minus3" and 300
        // becomes "code300". The names must also differ from each other, so a code can stand in
        // just one row of the table.
        int code = info.param.code;
        return code < 0 ? "minus" + std::to_string(-code) : "code" + std::to_string(code);
    });

}  // namespace
