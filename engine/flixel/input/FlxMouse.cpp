#include "flixel/input/FlxMouse.h"

#include <cmath>

#include "app/Engine.h"
#include "platform/Platform.h"

Ref<FlxPoint> FlxMouse::getScreenPosition(const CameraView& camera) const {
    double zoom = camera.zoom != 0 && std::isfinite(camera.zoom) ? camera.zoom : 1;
    double cx = camera.width / 2;
    double cy = camera.height / 2;
    return FlxPoint::get((screenX - camera.x - cx) / zoom + cx, (screenY - camera.y - cy) / zoom + cy);
}

Ref<FlxPoint> FlxMouse::getWorldPosition(const CameraView& camera) const {
    Ref<FlxPoint> p = getScreenPosition(camera);
    p->add(camera.scrollX, camera.scrollY);
    return p;
}

Ref<FlxPoint> FlxMouse::getScreenPosition() const {
    return hasMainCamera_ ? getScreenPosition(mainCamera_) : FlxPoint::get(screenX, screenY);
}

Ref<FlxPoint> FlxMouse::getWorldPosition() const {
    return hasMainCamera_ ? getWorldPosition(mainCamera_) : FlxPoint::get(screenX, screenY);
}

void FlxMouse::handleMove(double gameX, double gameY) {
    if (!std::isfinite(gameX) || !std::isfinite(gameY)) return;
    if (gameX != screenX || gameY != screenY) justMoved = true;
    screenX = gameX;
    screenY = gameY;
    Ref<FlxPoint> world = getWorldPosition();
    x = world->x;
    y = world->y;
}

void FlxMouse::handleButton(int button, bool down) {
    if (button < 0 || button >= static_cast<int>(buttons_.size())) return;
    FlxInputState& s = buttons_[static_cast<std::size_t>(button)];
    if (down)
        InputStates::press(s);
    else
        InputStates::release(s);
}

void FlxMouse::handleWheel(int steps) { wheel += steps; }

void FlxMouse::setMainCamera(const CameraView& camera) {
    mainCamera_ = camera;
    hasMainCamera_ = true;
    Ref<FlxPoint> world = getWorldPosition();
    x = world->x;
    y = world->y;
}

void FlxMouse::advance() {
    for (auto& s : buttons_) InputStates::settle(s);
    wheel = 0;
    justMoved = false;
    if (visible != appliedVisible_ && Engine::hasPlatform()) {
        Engine::platform().setCursorVisible(visible);
        appliedVisible_ = visible;
    }
}

void FlxMouse::releaseAll() {
    for (auto& s : buttons_) InputStates::release(s);
}
