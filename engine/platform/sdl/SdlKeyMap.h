#pragma once
// Translation of SDL key symbols and controller buttons to the engine's codes
// (platform/KeyCodes.h).
#include <SDL.h>

namespace SdlKeyMap {
// The key code of a key by the symbol the keyboard layout gives it, or -1
// when the engine has none for it. Letters and digits of non-Latin layouts
// fall back to their physical position.
int toKeyCode(SDL_Keycode sym, SDL_Scancode scancode);
// The character a key produces (with shift applied to letters), or 0.
int charCode(SDL_Keycode sym, Uint16 mod);
// The gamepad button code of a game-controller button by its role, or -1.
int toGamepadInput(int sdlButton);
}  // namespace SdlKeyMap
