/*
 * Turns SDL key symbols, scancodes and controller buttons into the engine's codes with range
 * checks and switches; nothing here keeps state. A key event is looked up twice: toKeyCode says
 * which key it is, trying the layout's symbol first and the physical position second, and charCode
 * says which character it stands for. The two answers are independent, so a key can have a code
 * and no character, as the arrow keys do. Input without a match gives KeyCodes::NONE, 0 or
 * GamepadButtons::NONE, and callers must test for that.
 */
#include "platform/sdl/SdlKeyMap.h"

#include "platform/KeyCodes.h"

namespace SdlKeyMap {

namespace {

// The range checks rely on SDL numbering each of these groups without gaps, in the order the
// engine uses: SDLK_c is SDLK_a + 2 and so gives KeyCodes::A + 2.
int fromSymbol(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return KeyCodes::A + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return KeyCodes::ZERO + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return KeyCodes::F1 + (sym - SDLK_F1);
    // SDL places keypad 0 after keypad 9, not before keypad 1, so zero can't join this range and
    // has its own case below.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return KeyCodes::NUMPADONE + (sym - SDLK_KP_1);
    switch (sym) {
        case SDLK_KP_0: return KeyCodes::NUMPADZERO;
        case SDLK_KP_MULTIPLY: return KeyCodes::NUMPADMULTIPLY;
        case SDLK_KP_PLUS: return KeyCodes::NUMPADPLUS;
        case SDLK_KP_MINUS: return KeyCodes::NUMPADMINUS;
        case SDLK_KP_PERIOD: return KeyCodes::NUMPADPERIOD;
        case SDLK_KP_DIVIDE: return KeyCodes::NUMPADSLASH_CODE;
        case SDLK_BACKSPACE: return KeyCodes::BACKSPACE;
        case SDLK_TAB: return KeyCodes::TAB;
        // Both Enter keys share one code, as do the left and right Shift, Control and Alt keys
        // below: after this step the engine can't tell them apart.
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCodes::ENTER;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return KeyCodes::SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return KeyCodes::CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return KeyCodes::ALT;
        case SDLK_CAPSLOCK: return KeyCodes::CAPSLOCK;
        case SDLK_ESCAPE: return KeyCodes::ESCAPE;
        case SDLK_SPACE: return KeyCodes::SPACE;
        case SDLK_PAGEUP: return KeyCodes::PAGEUP;
        case SDLK_PAGEDOWN: return KeyCodes::PAGEDOWN;
        case SDLK_END: return KeyCodes::END;
        case SDLK_HOME: return KeyCodes::HOME;
        case SDLK_LEFT: return KeyCodes::LEFT;
        case SDLK_UP: return KeyCodes::UP;
        case SDLK_RIGHT: return KeyCodes::RIGHT;
        case SDLK_DOWN: return KeyCodes::DOWN;
        case SDLK_INSERT: return KeyCodes::INSERT;
        case SDLK_DELETE: return KeyCodes::DELETE;
        case SDLK_SEMICOLON: return KeyCodes::SEMICOLON;
        case SDLK_EQUALS: return KeyCodes::PLUS;
        case SDLK_COMMA: return KeyCodes::COMMA;
        case SDLK_MINUS: return KeyCodes::MINUS;
        case SDLK_PERIOD: return KeyCodes::PERIOD;
        case SDLK_SLASH: return KeyCodes::SLASH;
        case SDLK_BACKQUOTE: return KeyCodes::GRAVEACCENT;
        case SDLK_LEFTBRACKET: return KeyCodes::LBRACKET;
        case SDLK_BACKSLASH: return KeyCodes::BACKSLASH;
        case SDLK_RIGHTBRACKET: return KeyCodes::RBRACKET;
        case SDLK_QUOTE: return KeyCodes::QUOTE;
        case SDLK_PRINTSCREEN: return KeyCodes::PRINTSCREEN;
        default: return KeyCodes::NONE;
    }
}

// A symbol outside ASCII that is a character (not an SDL special key): the
// layout writes a non-Latin letter on this key.
bool isNonLatinCharacter(SDL_Keycode sym) { return sym >= 128 && (sym & SDLK_SCANCODE_MASK) == 0; }

// Scancodes run 1 to 9 and then 0, unlike the symbols, so zero is tested apart. Positions are
// named after the US layout.
int fromPosition(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return KeyCodes::A + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return KeyCodes::ONE + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return KeyCodes::ZERO;
    return KeyCodes::NONE;
}

}  // namespace

// The symbol goes first so that Latin layouts keep their own letters wherever the keys sit. With a
// Russian layout the key at the US Q position has the symbol 0x439, which fromSymbol doesn't know,
// so its position gives KeyCodes::A + 16.
int toKeyCode(SDL_Keycode sym, SDL_Scancode scancode) {
    int code = fromSymbol(sym);
    if (code == KeyCodes::NONE && isNonLatinCharacter(sym)) code = fromPosition(scancode);
    return code;
}

// Shift changes letters only: 'a' (97) becomes 'A' (65), but Shift with 1 still gives '1'. Caps
// Lock isn't looked at. Text as the layout really writes it arrives through SDL's text input
// events.
int charCode(SDL_Keycode sym, Uint16 mod) {
    if (sym >= 32 && sym < 127) {
        if ((mod & KMOD_SHIFT) && sym >= 'a' && sym <= 'z') return sym - 32;
        return sym;
    }
    // Control keys whose SDL symbol is already the ASCII code pass through; keypad symbols lie far
    // outside ASCII and are spelled out. Delete (127) matches nothing and gives 0.
    switch (sym) {
        case SDLK_BACKSPACE:
        case SDLK_TAB:
        case SDLK_RETURN:
        case SDLK_ESCAPE: return sym;
        case SDLK_KP_ENTER: return '\r';
        case SDLK_KP_0: return '0';
        case SDLK_KP_MULTIPLY: return '*';
        case SDLK_KP_PLUS: return '+';
        case SDLK_KP_MINUS: return '-';
        case SDLK_KP_PERIOD: return '.';
        case SDLK_KP_DIVIDE: return '/';
        default: break;
    }
    // Keypad 0 was handled in the switch, so '1' is the base: keypad 7 gives '1' + 6, which is
    // '7'.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return '1' + (sym - SDLK_KP_1);
    return 0;
}

// Buttons outside the list give NONE, which the event translation drops.
int toGamepadInput(int sdlButton) {
    using ID = GamepadButtons;
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return ID::A;  // south
        case SDL_CONTROLLER_BUTTON_B: return ID::B;  // east
        case SDL_CONTROLLER_BUTTON_X: return ID::X;  // west
        case SDL_CONTROLLER_BUTTON_Y: return ID::Y;  // north
        case SDL_CONTROLLER_BUTTON_BACK: return ID::BACK;
        case SDL_CONTROLLER_BUTTON_GUIDE: return ID::GUIDE;
        case SDL_CONTROLLER_BUTTON_START: return ID::START;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return ID::LEFT_STICK_CLICK;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return ID::RIGHT_STICK_CLICK;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ID::LEFT_SHOULDER;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ID::RIGHT_SHOULDER;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return ID::DPAD_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ID::DPAD_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ID::DPAD_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ID::DPAD_RIGHT;
        case SDL_CONTROLLER_BUTTON_MISC1: return ID::EXTRA_0;
        case SDL_CONTROLLER_BUTTON_PADDLE1: return ID::EXTRA_1;
        case SDL_CONTROLLER_BUTTON_PADDLE2: return ID::EXTRA_2;
        case SDL_CONTROLLER_BUTTON_PADDLE3: return ID::EXTRA_3;
        case SDL_CONTROLLER_BUTTON_PADDLE4: return ID::EXTRA_4;
        case SDL_CONTROLLER_BUTTON_TOUCHPAD: return ID::EXTRA_5;
        default: return ID::NONE;
    }
}

}  // namespace SdlKeyMap
