#pragma once
// FlxG.mouse: the pointer in game-view pixels, its three buttons and the wheel.
#include <array>

#include "core/Object.h"
#include "flixel/input/FlxInputState.h"
#include "flixel/math/FlxPoint.h"

class FlxBasic;
class FlxCamera;

class FlxMouse : public Object {
public:
    REFLECTED_CLASS()
    // How a camera sits in the game view (the fields of a camera the pointer
    // mapping needs).
    struct CameraView {
        double x = 0, y = 0;
        double width = 0, height = 0;
        double zoom = 1;
        double scrollX = 0, scrollY = 0;
    };

    // Pointer position in game-view pixels.
    double screenX = 0;
    double screenY = 0;
    // World position for the main camera, refreshed each step.
    double x = 0;
    double y = 0;
    // Sum of wheel steps in this step; positive = away from the user.
    int wheel = 0;
    // True when the pointer moved in this step.
    bool justMoved = false;
    // Shows or hides the system cursor (applied at the end of each step).
    bool visible = true;
    // False: buttons, wheel and movement read as idle.
    bool enabled = true;

    // Left button.
    bool pressed() const { return check(0, FlxInputState::PRESSED); }
    bool justPressed() const { return check(0, FlxInputState::JUST_PRESSED); }
    bool justReleased() const { return check(0, FlxInputState::JUST_RELEASED); }
    bool pressedRight() const { return check(2, FlxInputState::PRESSED); }
    bool justPressedRight() const { return check(2, FlxInputState::JUST_PRESSED); }
    bool justReleasedRight() const { return check(2, FlxInputState::JUST_RELEASED); }
    bool pressedMiddle() const { return check(1, FlxInputState::PRESSED); }
    bool justPressedMiddle() const { return check(1, FlxInputState::JUST_PRESSED); }
    bool justReleasedMiddle() const { return check(1, FlxInputState::JUST_RELEASED); }

    // The pointer in a camera's screen space: (screen - camera.xy - C) / zoom + C,
    // C the camera's centre (scroll factor 0).
    Ref<FlxPoint> getScreenPosition(const CameraView& camera) const;
    // The screen position plus the camera's scroll.
    Ref<FlxPoint> getWorldPosition(const CameraView& camera) const;
    // For a camera; null means FlxG.camera (the game view when there is none).
    Ref<FlxPoint> getScreenPosition(const Ref<FlxCamera>& camera = nullptr) const;
    Ref<FlxPoint> getWorldPosition(const Ref<FlxCamera>& camera = nullptr) const;
    static CameraView viewOf(const FlxCamera& camera);

    // True when the pointer is over the object, or over any existing member
    // of a group, on the given camera or else on each of the object's cameras.
    bool overlaps(const Ref<FlxBasic>& objectOrGroup, const Ref<FlxCamera>& camera = nullptr) const;

    // Platform events: position in game-view pixels; button 0 left, 1 middle, 2 right.
    void handleMove(double gameX, double gameY);
    void handleButton(int button, bool down);
    void handleWheel(int steps);
    // Refreshes x and y for FlxG.camera.
    void refreshWorldPosition();
    // End of a step: button states settle, wheel and justMoved clear, the
    // cursor's visibility is applied.
    void advance();
    // Focus loss: held buttons report just-released.
    void releaseAll();

private:
    bool check(int button, FlxInputState asked) const {
        return enabled && InputStates::matches(buttons_[static_cast<std::size_t>(button)].state, asked);
    }

    // The pointer in a camera's screen space, without making a point.
    struct Spot {
        double x, y;
    };
    Spot screenSpot(const CameraView& camera) const;

    std::array<InputButton, 3> buttons_{};
    bool overlapsOn(const FlxBasic& object, const Ref<FlxCamera>& camera) const;

    bool appliedVisible_ = true;
};
