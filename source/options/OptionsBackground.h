#pragma once
// The picture every options screen shares: "menuOption" tinted pink-violet,
// centred, antialiased by the setting.
#include "core/Ref.h"

class FlxSprite;

class OptionsBackground {
public:
    static constexpr unsigned int TINT = 0xFFEA71FD;
    static Ref<FlxSprite> make();
};
