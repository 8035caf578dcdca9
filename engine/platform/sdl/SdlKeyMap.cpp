#include "platform/sdl/SdlKeyMap.h"

// Minimal table; the keyboard code completes it with every FlxKey.
namespace SdlKeyMap {

int toFlxKey(SDL_Keycode sym, SDL_Scancode scancode) {
    (void)scancode;
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
    switch (sym) {
        case SDLK_RETURN: return 13;
        case SDLK_ESCAPE: return 27;
        case SDLK_SPACE: return 32;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        default: return -1;
    }
}

int charCode(SDL_Keycode sym, Uint16 mod) {
    if (sym >= 32 && sym < 127) {
        if ((mod & KMOD_SHIFT) && sym >= 'a' && sym <= 'z') return sym - 32;
        return sym;
    }
    return 0;
}

}  // namespace SdlKeyMap
