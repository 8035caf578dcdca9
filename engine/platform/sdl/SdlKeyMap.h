#pragma once
// Translation of SDL key symbols to the engine's key codes (FlxKey).
#include <SDL.h>

namespace SdlKeyMap {
// The FlxKey code of a key, or -1 when the engine has none for it.
int toFlxKey(SDL_Keycode sym, SDL_Scancode scancode);
// The character a key produces (with shift applied), or 0.
int charCode(SDL_Keycode sym, Uint16 mod);
}  // namespace SdlKeyMap
