#pragma once
// Which device an action input listens to.
enum class FlxInputDevice { KEYBOARD, GAMEPAD, MOUSE, OTHER };

// Gamepad ids with a special meaning for action inputs.
namespace FlxGamepadID {
inline constexpr int FIRST_ACTIVE = -1;
inline constexpr int ALL = -2;
}  // namespace FlxGamepadID
