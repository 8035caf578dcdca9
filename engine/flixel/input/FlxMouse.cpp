/*
 * Turns platform pointer events into per-step mouse state and maps the pointer into camera and
 * world space. The handle methods record movement, buttons and wheel as events arrive; advance()
 * then closes the step, so code that wants wheel, justMoved or the just-pressed states must read
 * them before it runs. The camera mappings all go through screenSpot(), which works on the plain
 * CameraView that viewOf() copies from a camera.
 */
#include "flixel/input/FlxMouse.h"

#include <cmath>

#include "core/ClassBuilder.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/group/FlxGroupBase.h"
#include "platform/Platform.h"
#include "platform/Runtime.h"

// Undoes the zoom about the camera's centre. With a camera at 0, width 800 and zoom 2, a pointer
// at 600 gives (600 - 400) / 2 + 400 = 500, while one at the centre, 400, stays at 400.
FlxMouse::Spot FlxMouse::screenSpot(const CameraView& camera) const {
    // A zero or non-finite zoom counts as 1, which keeps the division below from giving infinities
    // or NaN.
    double zoom = camera.zoom != 0 && std::isfinite(camera.zoom) ? camera.zoom : 1;
    double cx = camera.width / 2;
    double cy = camera.height / 2;
    return {(screenX - camera.x - cx) / zoom + cx, (screenY - camera.y - cy) / zoom + cy};
}

Ref<FlxPoint> FlxMouse::getScreenPosition(const CameraView& camera) const {
    Spot spot = screenSpot(camera);
    return FlxPoint::get(spot.x, spot.y);
}

Ref<FlxPoint> FlxMouse::getWorldPosition(const CameraView& camera) const {
    Spot spot = screenSpot(camera);
    return FlxPoint::get(spot.x + camera.scrollX, spot.y + camera.scrollY);
}

REFLECT_CLASS(FlxMouse, "flixel.input.mouse.FlxMouse", Object) {
    c.unlisted();
    c.noFactory();
    c.readOnly("x", &FlxMouse::x);
    c.readOnly("y", &FlxMouse::y);
    c.readOnly("screenX", &FlxMouse::screenX);
    c.readOnly("screenY", &FlxMouse::screenY);
    c.readOnly("wheel", &FlxMouse::wheel);
    c.readOnly("justMoved", &FlxMouse::justMoved);
    c.field("visible", &FlxMouse::visible);
    c.field("enabled", &FlxMouse::enabled);
    c.property("pressed", &FlxMouse::pressed);
    c.property("justPressed", &FlxMouse::justPressed);
    c.property("justReleased", &FlxMouse::justReleased);
    c.property("pressedRight", &FlxMouse::pressedRight);
    c.property("justPressedRight", &FlxMouse::justPressedRight);
    c.property("justReleasedRight", &FlxMouse::justReleasedRight);
    c.property("pressedMiddle", &FlxMouse::pressedMiddle);
    c.property("justPressedMiddle", &FlxMouse::justPressedMiddle);
    c.property("justReleasedMiddle", &FlxMouse::justReleasedMiddle);
    // Lambdas, because the name is overloaded for CameraView and Ref, and a plain member pointer
    // would be ambiguous.
    c.method("getScreenPosition", [](FlxMouse& m, const Ref<FlxCamera>& camera) { return m.getScreenPosition(camera); });
    c.method("getWorldPosition", [](FlxMouse& m, const Ref<FlxCamera>& camera) { return m.getWorldPosition(camera); });
    c.method("overlaps", [](FlxMouse& m, const Ref<FlxBasic>& object, const Ref<FlxCamera>& camera) {
        return m.overlaps(object, camera);
    });
}

FlxMouse::CameraView FlxMouse::viewOf(const FlxCamera& camera) {
    CameraView view;
    view.x = camera.x;
    view.y = camera.y;
    view.width = camera.width;
    view.height = camera.height;
    view.zoom = camera.zoom;
    // Without a scroll point the view keeps its 0, 0 scroll, so world and screen positions agree.
    if (camera.scroll) {
        view.scrollX = camera.scroll->x;
        view.scrollY = camera.scroll->y;
    }
    return view;
}

// The given camera wins, then the main one; with neither, the raw pointer position comes back
// unmapped.
Ref<FlxPoint> FlxMouse::getScreenPosition(const Ref<FlxCamera>& camera) const {
    if (camera) return getScreenPosition(viewOf(*camera));
    if (FlxG::camera) return getScreenPosition(viewOf(*FlxG::camera));
    return FlxPoint::get(screenX, screenY);
}

Ref<FlxPoint> FlxMouse::getWorldPosition(const Ref<FlxCamera>& camera) const {
    if (camera) return getWorldPosition(viewOf(*camera));
    if (FlxG::camera) return getWorldPosition(viewOf(*FlxG::camera));
    return FlxPoint::get(screenX, screenY);
}

// Groups are searched depth first and stop at the first hit; a group's own bounds are not tested,
// so an empty one gives false. Something that is neither a group nor an FlxObject has no box and
// never overlaps.
bool FlxMouse::overlapsOn(const FlxBasic& object, const Ref<FlxCamera>& camera) const {
    if (const auto* group = dynamic_cast<const FlxGroupBase*>(&object)) {
        for (std::size_t i = 0; i < group->memberCount(); ++i) {
            Ref<FlxBasic> member = group->memberAt(i);
            if (member && member->exists && overlapsOn(*member, camera)) return true;
        }
        return false;
    }
    const auto* target = dynamic_cast<const FlxObject*>(&object);
    if (!target) return false;
    // Moves the pointer into the object's coordinates by the share of scroll the object follows:
    // spot 100, scroll 50 and factor 0.5 give 125, and factor 0 ignores scroll. The box includes
    // its left and top edges but not its right and bottom ones, so neighbours sharing an edge
    // never both hit.
    auto test = [&](const Ref<FlxCamera>& cam) {
        if (!cam) return false;
        Spot p = screenSpot(viewOf(*cam));
        double sx = target->scrollFactor ? target->scrollFactor->x : 1;
        double sy = target->scrollFactor ? target->scrollFactor->y : 1;
        double px = p.x + (cam->scroll ? cam->scroll->x : 0) * sx;
        double py = p.y + (cam->scroll ? cam->scroll->y : 0) * sy;
        // Through the size accessors: a sprite group is as wide as its members.
        return target->x <= px && px < target->x + target->getWidth() && target->y <= py &&
               py < target->y + target->getHeight();
    };
    if (camera) return test(camera);
    for (const auto& cam : object.getCameras())
        if (test(cam)) return true;
    return false;
}

bool FlxMouse::overlaps(const Ref<FlxBasic>& objectOrGroup, const Ref<FlxCamera>& camera) const {
    return objectOrGroup && overlapsOn(*objectOrGroup, camera);
}

void FlxMouse::refreshWorldPosition() {
    // Every step: computed in place, no point made.
    if (!FlxG::camera) {
        x = screenX;
        y = screenY;
        return;
    }
    CameraView view = viewOf(*FlxG::camera);
    Spot spot = screenSpot(view);
    x = spot.x + view.scrollX;
    y = spot.y + view.scrollY;
}

void FlxMouse::handleMove(double gameX, double gameY) {
    // Rejected whole: a stored NaN would compare unequal to every later position and spread into x
    // and y.
    if (!std::isfinite(gameX) || !std::isfinite(gameY)) return;
    // Compared before the overwrite. The flag is only raised here, so moving away and back within
    // a step still counts as movement.
    if (gameX != screenX || gameY != screenY) justMoved = true;
    screenX = gameX;
    screenY = gameY;
    refreshWorldPosition();
}

void FlxMouse::handleButton(int button, bool down) {
    // The sign is checked first, since a negative id cast to an unsigned index would become huge.
    if (button < 0 || button >= static_cast<int>(buttons_.size())) return;
    InputButton& b = buttons_[static_cast<std::size_t>(button)];
    if (down)
        b.down();
    else
        b.up();
}

void FlxMouse::handleWheel(int steps) { wheel += steps; }

void FlxMouse::advance() {
    for (auto& b : buttons_) b.advance();
    wheel = 0;
    justMoved = false;
    // The main camera may have scrolled or zoomed during the step.
    refreshWorldPosition();
    // Calls the platform only on a change. Without a platform appliedVisible_ stays as it was, so
    // a pending change is tried again on a later step.
    if (visible != appliedVisible_ && Runtime::hasPlatform()) {
        Runtime::platform().setCursorVisible(visible);
        appliedVisible_ = visible;
    }
}

void FlxMouse::releaseAll() {
    for (auto& b : buttons_) b.releaseNow();
}
