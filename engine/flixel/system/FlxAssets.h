#pragma once
// Names of the engine's own assets.
class FlxAssets {
public:
    // The engine default font (resolved by Font to an installed open font).
    static constexpr const char* FONT_DEFAULT = "Engine Default Sans";
};
