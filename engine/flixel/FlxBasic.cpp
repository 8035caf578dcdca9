/*
 * Keeps an object's life flags, works out which cameras it uses and exposes both to reflection.
 * Cameras are looked up in a fixed order: the object's own list, then the inherited list FlxCamera
 * holds, then the nearest holding group with a list, then the default cameras. The link to the
 * holding group has to be locked at each step up the chain, and an expired one ends the walk.
 */
#include "flixel/FlxBasic.h"

#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "flixel/FlxCamera.h"

REFLECT_CLASS(FlxBasic, EngineClass::Basic, Object) {
    c.unlisted();
    c.field("ID", &FlxBasic::ID);
    c.field("active", &FlxBasic::active);
    c.field("visible", &FlxBasic::visible);
    c.field("exists", &FlxBasic::exists);
    c.field("alive", &FlxBasic::alive);
    c.property("camera", &FlxBasic::getCamera, &FlxBasic::setCamera);
    c.property("cameras", &FlxBasic::getCameras,
               [](FlxBasic& basic, const std::vector<Ref<FlxCamera>>& cameras) { basic.setCameras(cameras); });
    c.method("kill", &FlxBasic::kill);
    c.method("revive", &FlxBasic::revive);
    c.method("destroy", &FlxBasic::destroy);
}

// Unlike kill(), this drops the camera list and the group link, which revive() does not bring
// back. A reference from cameraList() to the own list dangles afterwards.
void FlxBasic::destroy() {
    destroyed_ = true;
    cameras_.reset();
    container_.reset();
    exists = false;
    alive = false;
}

// An empty list still counts as an own list: it stops the fallback, and getCamera() then gives
// null.
void FlxBasic::setCameras(const std::vector<Ref<FlxCamera>>& cameras) {
    // An own list is written in place, as a walk over it may be running.
    if (cameras_) *cameras_ = cameras;
    else cameras_ = std::make_unique<std::vector<Ref<FlxCamera>>>(cameras);
}

void FlxBasic::kill() {
    alive = false;
    exists = false;
}

void FlxBasic::revive() {
    alive = true;
    exists = true;
}

bool FlxBasic::containerIs(const Object* group) const {
    Ref<Object> holder = container_.lock();
    // Without the holder test, a null group would match an object that has no container.
    return holder && holder.get() == group;
}

// An object counts as within itself. With 64 rounds, holders up to 64 levels above are compared.
bool FlxBasic::isWithin(const Object* ancestor) const {
    if (!ancestor) return false;
    const FlxBasic* at = this;
    // A chain that loops ends at the limit.
    for (int depth = 0; depth < 64 && at; ++depth) {
        if (at == ancestor) return true;
        Ref<Object> holder = at->container_.lock();
        // Compared before the cast, so a holder that is not a FlxBasic can still match.
        if (holder.get() == ancestor) return true;
        at = dynamic_cast<const FlxBasic*>(holder.get());
    }
    return false;
}

const std::vector<Ref<FlxCamera>>* FlxBasic::fallbackCameras() const {
    if (const std::vector<Ref<FlxCamera>>* inherited = FlxCamera::inheritedCameras()) return inherited;
    // Up the chain of holding groups; a chain that loops ends at the limit.
    const FlxBasic* at = this;
    for (int depth = 0; depth < 64; ++depth) {
        Ref<Object> holder = at->container_.lock();
        auto* group = dynamic_cast<const FlxBasic*>(holder.get());
        // Something else still owns a live holder, so its list outlives this call.
        if (!group || group->destroyed_) break;
        if (group->cameras_) return group->cameras_.get();
        at = group;
    }
    return nullptr;
}

const std::vector<Ref<FlxCamera>>& FlxBasic::cameraList() const {
    if (cameras_) return *cameras_;
    if (const std::vector<Ref<FlxCamera>>* fallback = fallbackCameras()) return *fallback;
    return FlxCamera::defaultCameras;
}

Ref<FlxCamera> FlxBasic::getCamera() const {
    const std::vector<Ref<FlxCamera>>& list = cameraList();
    return list.empty() ? nullptr : list.front();
}
