/*
 * Answers one fixed state query against the keyboard, first turning a key name into its code when
 * given one.
 */
#include "flixel/input/FlxKeyList.h"

#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"

bool FlxKeyList::operator()(int code) const { return keyboard_.checkStatus(code, asked_); }

bool FlxKeyList::operator()(std::string_view name) const {
    int code = FlxKey::fromString(name);
    return code != FlxKey::NONE && keyboard_.checkStatus(code, asked_);
}
